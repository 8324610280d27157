/*
 * Writes a kinemage as plain text: an opening with captions and view settings, then balls, labels
 * and ties as lists of points. Each writer puts the labels on one line and scales its own copy of
 * the coordinates before it writes a point, because balls, labels and ties repeat the same
 * positions. A point is known by its row in the coordinates, counted from 1, and the network's
 * rows and columns are matched to it by position, not by label.
 */
#include "formats/exchange/mage/kinemage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/matrix_tests.h"
#include "core/renumber.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr int axes = 3;

enum class Writer { one_mode, two_mode, grouped };

LabelsOnOneLine write_opening(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                              const tsmat& network, const tsmat& coordinates, const tsmat* attributes) {
    LabelsOnOneLine one_line;
    // Works on a copy, since put_on_one_line changes the text and the matrices are const here. A
    // matrix without labels gives no line.
    const auto put_matrix_label = [&](std::string_view caption, const tstrvec& labels, std::string_view what) {
        if (!labels.hasval()) return;
        std::string label = labels[1];
        put_on_one_line(label, what, 1, one_line);
        out.put(std::string(caption) + label);
    };
    out.put("@text");
    out.put("Mage file " + heading.file);
    out.put(" created on ");
    out.put(heading.created);
    out.put("by Kovalt 5 for Windows");
    if (!attributes) out.put(heading.footer);
    put_matrix_label("Adjacency matrix: ", network.mdvn, "network matrix");
    put_matrix_label("Coordinate matrix: ", coordinates.mdvn, "coordinates matrix");
    if (attributes) {
        put_matrix_label("Attribute matrix: ", attributes->mdvn, "attributes matrix");
        out.put(heading.footer);
    }
    out.lf();
    out.put("@kinemage 0");
    out.put("@caption");
    std::string caption = network.title;
    put_on_one_line(caption, "title", 0, one_line);
    out.put(caption);
    out.println("@fontsizelabel {}", style.font_size);
    out.put("@zoom 1.00");
    out.put("@thickline");
    out.put("@zclipoff");
    // Doubled braces print one, so a file a.kin gives "@group {a.kin} animate movieview=1". With
    // attributes no group is opened here, since WriteMageGrouped opens one for each attribute.
    if (!attributes) out.println("@group {{{}}} animate movieview=1", heading.file);
    return one_line;
}

/// Every cell of the first three columns by one factor into 0..9.
void scale(tsmat& coordinates) {
    // Further columns are dropped first, so that they cannot widen the range found below. A table
    // with fewer than three columns keeps the number it has.
    coordinates.reallocsize(coordinates.nr(), std::min(coordinates.nc(), axes));
    double high = -1e35, low = 1e35;
    for (const float x : coordinates.cells()) high = std::max<double>(high, x), low = std::min<double>(low, x);
    // One range serves all axes, which keeps the proportions of the picture. Cells from -1 to 2
    // have a range of 3, so -1 becomes 0, 0 becomes 3 and 2 becomes 9. Equal cells would divide by
    // zero; a range of 1 puts them all at 0 instead.
    const double range = high - low < 0.0001 ? 1 : high - low;
    for (float& x : coordinates.cells()) x = static_cast<float>((x - low) * 9 / range);
}

void write_point(TextSink& out, std::string_view text, const tsmat& coordinates, int i) {
    out.write(text);
    for (int k = 1; k <= coordinates.nc(); ++k) out.print(" {:.4f}", coordinates(i, k));
    out.lf();
}

// The "P" starts a new line in the list; without it the viewer would join this tie to the end of
// the one before.
void write_tie(TextSink& out, const tsmat& coordinates, int from, int to) {
    write_point(out, "P ", coordinates, from);
    write_point(out, "  ", coordinates, to);
}

std::string list_sizes(const KinemageStyle& style) {
    return fmt::format("radius={:.3f} width={:.0f} angle={:.0f}", style.arrow_size, style.line_thickness,
                       style.arrow_angle);
}

void write_tie_heading(TextSink& out, const KinemageStyle& style, bool symmetric) {
    out.put("@subgroup {ties} dominant");
    out.println("{} {{ties}} color=white {}", symmetric ? "@vectorlist" : "@arrowlist", list_sizes(style));
}

// The number before each label is the point's row in the coordinates, so the second list of a
// two-mode network counts on: after 4 rows the first column is point 5. Both `first` and `last`
// are included.
void write_balls(TextSink& out, std::string_view subgroup, std::string_view colour, const KinemageStyle& style,
                 const tsmat& coordinates, int first, int last) {
    out.println("@subgroup {{{}}} dominant", subgroup);
    out.println("@balllist 0 color={} radius={:.3f}", colour, style.ball_size);
    for (int i = first; i <= last; ++i)
        write_point(out, fmt::format("{{{} {}}}", i, coordinates.rdvn.labelget(i)), coordinates, i);
}

void write_labels(TextSink& out, std::string_view subgroup, std::string_view colour, const tsmat& coordinates,
                  int first, int last) {
    out.println("@subgroup {{{}}} dominant", subgroup);
    out.println("@labellist 0 color={}", colour);
    for (int i = first; i <= last; ++i)
        write_point(out, fmt::format("{{{}}}", coordinates.rdvn.labelget(i)), coordinates, i);
}

constexpr std::array<std::string_view, 5> colours{"orange", "sky", "red", "sea", "yellow"};

// Groups count from 1, so the first is sky, the fourth yellow, the fifth orange and the sixth sky
// again.
std::string_view colour_of(int group) { return colours[group % colours.size()]; }

/// WriteMageGroupTies: the ties from the nodes of one group to those of another.
void write_group_ties(TextSink& out, const KinemageStyle& style, std::string_view keyword, int g, int h,
                      std::string_view separator, const std::vector<std::vector<int>>& members, const tsmat& network,
                      const tsmat& coordinates) {
    const std::string colour = g == h ? fmt::format("color={}", colour_of(g)) : "color=white";
    // `g` and `h` are the ranks of the groups, not their codes: groups 1 and 2 of a directed
    // network give the heading {G1->G2}.
    out.println("{} {{G{}{}G{}}} {} {}", keyword, g, separator, h, colour, list_sizes(style));
    for (const int i : members[g]) {
        // The members ascend, so the first one past the network's rows ends the loop. There can be
        // more points than rows or columns, hence also the test of `j` below.
        if (i > network.nr()) break;
        const std::span<const float> row = network.row(i);
        for (const int j : members[h]) {
            if (j <= network.nc() && is_tie(row[j - 1])) write_tie(out, coordinates, i, j);
        }
    }
}

}  // namespace

LabelsOnOneLine WriteMageOneMode(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                                 const tsmat& network, tsmat coordinates) {
    LabelsOnOneLine one_line = write_opening(out, heading, style, network, coordinates, nullptr);
    // Has to come before the points are written: each takes one line of the file, which a label
    // with a line break would split.
    std::ranges::move(put_on_one_line(coordinates.rdvn, "point"), std::back_inserter(one_line));
    scale(coordinates);
    const int points = coordinates.nr();
    write_balls(out, "nodes", "sky", style, coordinates, 1, points);
    write_labels(out, "labels", "yellow", coordinates, 1, points);
    const bool symmetric = IsSymmetric(network);
    write_tie_heading(out, style, symmetric);
    for (int i = 1; i <= std::min(network.nr(), points); ++i) {
        checkpoint(i, network.nr());
        const std::span<const float> row = network.row(i);
        // In a symmetric network row 2 writes the tie of 2 and 5, and row 5 starts at 6, so the
        // pair is not repeated. The span counts from 0, hence row[j - 1].
        for (int j = symmetric ? i + 1 : 1; j <= std::min(network.nc(), points); ++j) {
            if (j != i && is_tie(row[j - 1])) write_tie(out, coordinates, i, j);
        }
    }
    return one_line;
}

LabelsOnOneLine WriteMageTwoMode(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                                 const tsmat& network, tsmat coordinates) {
    const int nr = network.nr(), nc = network.nc();
    // Checked before the opening, so a mismatch leaves the sink untouched. A network of 3 rows and
    // 4 columns needs 7 points.
    if (coordinates.nr() != nr + nc) throw Error("ERROR: Two-mode coordinates need a row for each row and column.");
    LabelsOnOneLine one_line = write_opening(out, heading, style, network, coordinates, nullptr);
    std::ranges::move(put_on_one_line(coordinates.rdvn, "point"), std::back_inserter(one_line));
    scale(coordinates);
    write_balls(out, "R nodes", "sky", style, coordinates, 1, nr);
    write_balls(out, "C nodes", "red", style, coordinates, nr + 1, nr + nc);
    write_labels(out, "R labels", "cyan", coordinates, 1, nr);
    write_labels(out, "C labels", "orange", coordinates, nr + 1, nr + nc);
    write_tie_heading(out, style, IsSymmetric(network));
    for (int i = 1; i <= nr; ++i) {
        checkpoint(i, nr);
        const std::span<const float> row = network.row(i);
        for (int j = 1; j <= nc; ++j) {
            // Column j is point nr + j: with 3 rows, a tie in cell (2, 1) joins points 2 and 4.
            if (is_tie(row[j - 1])) write_tie(out, coordinates, i, nr + j);
        }
    }
    return one_line;
}

LabelsOnOneLine WriteMageGrouped(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                                 const tsmat& network, tsmat coordinates, const tsmat& attributes) {
    const int points = coordinates.nr();
    if (attributes.nr() < points) throw Error("ERROR: The attributes need a row for each point.");
    LabelsOnOneLine one_line = write_opening(out, heading, style, network, coordinates, &attributes);
    // The points are named by the row labels of the network here, not by those of the coordinates.
    tstrvec names = network.rdvn, group_names = attributes.cdvn;
    std::ranges::move(put_on_one_line(names, "point"), std::back_inserter(one_line));
    std::ranges::move(put_on_one_line(group_names, "attribute"), std::back_inserter(one_line));
    scale(coordinates);
    const bool symmetric = IsSymmetric(network);
    for (int k = 1; k <= attributes.nc(); ++k) {
        tivec codes(points);
        for (int i = 1; i <= points; ++i) {
            const double code = std::nearbyint(attributes(i, k));
            // A group's code is a whole number; a missing or huge value names no group.
            if (!(std::abs(code) <= std::numeric_limits<int>::max())) {
                // The negated test also catches a value that is not a number, for which the
                // comparison is false. It has to come before the cast, because converting a double
                // outside the range of int is undefined.
                throw Error("ERROR: Attribute " + attributes.cdvn.labelget(k) + " of point " + std::to_string(i) +
                            " is missing or too large to name a group.");
            }
            codes[i] = static_cast<int>(code);
        }
        // Codes 5, 2, 5 become groups 2, 1, 2, with values[1] = 2 and values[2] = 5. Each
        // attribute is grouped afresh.
        const Renumbering<int> groups = renumber(codes);
        // members[0] stays empty, so that a group's number is its index. Filling in the order of
        // the points keeps each list ascending, which write_group_ties relies on.
        std::vector<std::vector<int>> members(groups.k() + 1);
        for (int i = 1; i <= points; ++i) members[groups.codes[i]].push_back(i);

        out.println("@group {{{}}}{}", group_names.labelget(k), k == 1 ? "" : " off");
        for (int g = 1; g <= groups.k(); ++g) {
            out.println("@subgroup {{group {}}} ", groups.values[g]);
            out.println("@balllist {{nodes}} color={} radius={:.3f}", colour_of(g), style.ball_size);
            for (const int i : members[g])
                write_point(out, fmt::format("{{{} {}}}", i, names.labelget(i)), coordinates, i);
            out.put("@labellist {labels} color=white");
            for (const int i : members[g]) write_point(out, fmt::format("{{  {}}}", names.labelget(i)), coordinates, i);
        }
        out.put("@Subgroup {Ties}");
        for (int g = 1; g <= groups.k(); ++g) {
            checkpoint(g, groups.k());
            // With three groups a symmetric network gives 6 lists, as h runs only up to g; any
            // other network gives 9.
            for (int h = 1; h <= (symmetric ? g : groups.k()); ++h) {
                write_group_ties(out, style, symmetric ? "@vectorlist" : "@arrowlist", g, h, symmetric ? "<->" : "->",
                                 members, network, coordinates);
            }
        }
        out.lf();
    }
    return one_line;
}

}  // namespace kovalt

/*
 * Turns the node and tie sections of a VNA text into one sorted node list, a matrix of attributes
 * and a set of relation matrices. import_vna gathers the ids of the sections first, because that
 * list fixes the row numbers which the attributes and the relations share. Data rows of a table
 * run from 1, its columns from 0, and the rows and columns of the matrices from 1, so most index
 * shifts here translate between these. A tie row whose ids cannot be placed becomes a message and
 * does not stop the import.
 */
#include "formats/exchange/vna/vna_import.h"

#include <algorithm>
#include <utility>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/tie_accumulator.h"

namespace kovalt {
namespace {

/// The column whose heading is the word, case ignored; `otherwise` if none is.
int column_headed(const tstringdb& grid, std::string_view word, int otherwise) {
    // The leftmost match wins when two headings are the same word.
    for (int c = 0; c < grid.colcount(); ++c) {
        if (EqualNoCase(Trim(grid.getvarname(c)), word)) return c;
    }
    return otherwise;
}

// Gathers each id once from whichever sections were read. The sort comes last, so the positions in
// `ids` do not match the returned list, and import_vna builds a fresh index from the sorted one.
tstrvec sorted_nodes(const StarSections& sections) {
    LabelIndex ids;
    const auto add_column = [&](const tstringdb& grid, int c) {
        if (c >= grid.colcount()) return;
        for (int r = 1; r < grid.rowcount(); ++r) ids.appendifnew(grid.getvalue(c, r));
    };
    if (sections.read.contains(tstarcommand::stnodedata)) {
        add_column(sections.node_data, column_headed(sections.node_data, "id", 0));
    }
    if (sections.read.contains(tstarcommand::sttiedata)) {
        const tstringdb& ties = sections.tie_data;
        const int from = column_headed(ties, "from", 0), to = column_headed(ties, "to", 1);
        for (int r = 1; r < ties.rowcount(); ++r) {
            ids.appendifnew(ties.getvalue(from, r));
            // A table of one column has no second column to fall back on, so only its first is
            // gathered.
            if (to < ties.colcount()) ids.appendifnew(ties.getvalue(to, r));
        }
    }
    tstrvec nodes = ids.values();
    std::ranges::sort(nodes);
    return nodes;
}

/// A cell that holds nothing, or nothing but a pair of double quotes, which the cutting at words leaves as they are.
bool holds_nothing(std::string_view cell) {
    const std::string_view inside = trimmed_view(cell);
    return inside.empty() || inside == "\"\"";
}

/// Numbers where every cell that holds something is one, with the code missing; else codes of the texts, and a
/// legend. A cell that holds nothing is absent either way.
void store_attribute(tsmat& attributes, int j, const tstringdb& grid, int c, const std::vector<int>& node_of_row,
                     const VnaOptions& options, std::vector<std::string>& legends) {
    std::vector<double> numbers;
    for (int r = 1; r < grid.rowcount(); ++r) {
        const std::string cell = grid.getvalue(c, r);
        if (holds_nothing(cell)) {
            numbers.push_back(options.absent);
        } else if (cell == options.missing_code) {
            numbers.push_back(missing);
        } else if (const std::optional<double> x = parse_real(cell)) {
            numbers.push_back(*x);
        } else {
            // One text ends the attempt at numbers and leaves the list short, which the count
            // below detects.
            break;
        }
    }
    // With the cells 3, red, 3 the list holds one number against three data rows, so the column is
    // coded: 3 becomes 1, red becomes 2 and the last 3 is 1 again.
    if (std::ssize(numbers) == grid.rowcount() - 1) {
        for (int r = 1; r < grid.rowcount(); ++r) attributes(node_of_row[r], j) = static_cast<float>(numbers[r - 1]);
        return;
    }
    LabelIndex categories;
    for (int r = 1; r < grid.rowcount(); ++r) {
        const std::string cell = grid.getvalue(c, r);
        // The code is the text's position in `categories`, counted from 1, and the legend below
        // lists the same positions.
        attributes(node_of_row[r], j) =
            static_cast<float>(holds_nothing(cell) ? options.absent : categories.appendifnew(cell));
    }
    legends.push_back("");
    legends.push_back(fmt::format("Legend for Attribute {} ({})", j, grid.getvarname(c)));
    legends.push_back("");
    legends.push_back(fmt::format("{:>5}  Value", "Code"));
    legends.push_back(fmt::format("{:>5}  -----", "----"));
    for (int k = 1; k <= categories.n(); ++k) legends.push_back(fmt::format("{:>5}: {}", k, categories.values()[k]));
}

// Each id of the grid must be in `nodes`, since its number is used as a matrix row without a
// check; sorted_nodes ensures this by reading the same column. If an id stands on two rows, the
// later row's values remain.
tsmat make_attributes(const tstringdb& grid, const LabelIndex& nodes, const VnaOptions& options,
                      std::vector<std::string>& legends) {
    const int id = column_headed(grid, "id", 0);
    std::vector<int> columns;
    for (int c = 0; c < grid.colcount(); ++c) {
        if (c != id) columns.push_back(c);
    }
    require_importable(nodes.n(), std::max<int>(std::ssize(columns), 1));
    tsmat attributes(nodes.n(), static_cast<int>(columns.size()));
    attributes.rdvn = nodes.values();
    // Ids are looked up once for each row, not again for each column. Entry 0 belongs to the
    // headings and stays unused.
    std::vector<int> node_of_row(grid.rowcount());
    for (int r = 1; r < grid.rowcount(); ++r) node_of_row[r] = nodes.lookup(grid.getvalue(id, r));
    for (int j = 1; j <= std::ssize(columns); ++j) {
        attributes.cdvn.append(grid.getvarname(columns[j - 1]));
        store_attribute(attributes, j, grid, columns[j - 1], node_of_row, options, legends);
    }
    return attributes;
}

RelationMatrices make_relations(const tstringdb& grid, const tstrvec& nodes, const VnaOptions& options,
                                std::vector<std::string>& messages) {
    // "from" falls back to the first column, but without a "to" heading no relations are made.
    const int from = column_headed(grid, "from", 0), to = column_headed(grid, "to", -1);
    if (to < 0) {
        messages.emplace_back("Tie Data section lacks From and/or To fields");
        return {};
    }
    std::vector<int> columns;
    for (int c = 0; c < grid.colcount(); ++c) {
        if (c != from && c != to) columns.push_back(c);
    }
    // A table with no column besides the two ends still makes one relation, in which each listed
    // pair gets the value 1.
    const int n = nodes.n(), relations = std::max<int>(std::ssize(columns), 1);
    require_importable(n, n, relations);
    TieAccumulator ties(
        n, n, {.modes = TieRules::Modes::one, .repeats = TieRules::Repeats::replace, .absent = options.absent}, nodes);
    for (int r = 1; r < grid.rowcount(); ++r) {
        const std::string sender = grid.getvalue(from, r), receiver = grid.getvalue(to, r);
        const int i = ties.row_of(sender), j = ties.row_of(receiver);
        // Only this row is skipped; the rows after it are still read.
        if (i == 0 || j == 0 || i > n || j > n) {
            messages.push_back(fmt::format("Problem: {} or {} not found in node id list.", sender, receiver));
            continue;
        }
        if (columns.empty()) ties.add(i, j, 1);
        for (int k = 1; k <= std::ssize(columns); ++k) {
            const std::string cell = grid.getvalue(columns[k - 1], r);
            // With the default options an empty cell gives 0, "?" gives missing, "2.5" gives 2.5
            // and a text such as "abc" gives 0.
            const double value = holds_nothing(cell)            ? options.absent
                                 : cell == options.missing_code ? missing
                                                                : parse_real(cell).value_or(0);
            ties.add(i, j, value, k);
        }
    }
    std::vector<RelationMatrices::Relation> matrices;
    for (int k = 1; k <= relations; ++k)
        matrices.push_back({k, columns.empty() ? "Relation" : grid.getvarname(columns[k - 1])});
    return {std::move(ties), std::move(matrices)};
}

}  // namespace

VnaImport import_vna(const StarSections& sections, const VnaOptions& options) {
    VnaImport result;
    result.nodes = sorted_nodes(sections);
    // Numbered from the sorted list, so that a looked-up id is directly its row in the attributes.
    const LabelIndex index(result.nodes);
    // A node table with ids alone has no variable to store, and `attributes` then stays without a
    // value.
    if (sections.read.contains(tstarcommand::stnodedata) && sections.node_data.colcount() > 1) {
        result.attributes = make_attributes(sections.node_data, index, options, result.legends);
    }
    if (sections.read.contains(tstarcommand::sttiedata)) {
        result.relations = make_relations(sections.tie_data, result.nodes, options, result.messages);
    }
    return result;
}

}  // namespace kovalt

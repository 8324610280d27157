/*
 * Plans a join from the headers of its parts, then copies cells into it. The constructor settles
 * the labels, the offset of each part and the header of the result. From that header allocate
 * makes the result, and place copies one matrix at a time to the offset of its part. The size
 * along the joined dimension is the number of joined labels, so a part that does not fit adds
 * nothing to it.
 */
#include "core/join.h"

#include <unordered_set>

#include <fmt/format.h>

#include "platform/encoding.h"
#include "platform/error.h"

namespace kovalt {
namespace {

// Labels are compared within a part as well as between parts, with case folded, so "Ann" and "ANN"
// collide. Default labels take part like stored ones.
bool labels_collide(const tvec<Join::Part>& parts, Dimension along) {
    std::unordered_set<std::string> seen;
    for (const Join::Part& part : parts) {
        for (int k = 1; k <= part.header.size(along); ++k) {
            if (!seen.insert(fold_case(part.header.labels(along).labelget(k))).second) return true;
        }
    }
    return false;
}

std::string joined_label(const Join::Part& part, Dimension along, int k, JoinLabels scheme, bool collision) {
    const tstrvec& labels = part.header.labels(along);
    const std::string label = labels.labelget(k);
    if (scheme == JoinLabels::label) return label;
    if (scheme == JoinLabels::name_and_label) return part.name + "-" + label;
    if (scheme == JoinLabels::name_and_number) return part.name + "-" + std::to_string(k);
    // Only smart and name_if_ambiguous get this far. A part A with the one element x gives "A";
    // with x and y it gives "x" and "y", or "A-x" and "A-y" if there is a collision.
    if (part.header.size(along) == 1) return part.name;
    const bool needs_name = collision || (scheme == JoinLabels::smart && !labels.hasval());
    return needs_name ? part.name + "-" + label : label;
}

std::string_view plural_of(Dimension d) {
    return d == Dimension::rows ? "rows" : d == Dimension::columns ? "columns" : "matrices";
}

}  // namespace

Join::Join(tvec<Part> parts, Dimension along, JoinLabels labels) : parts_(std::move(parts)), along_(along) {
    if (parts_.isempty()) throw Error("Nothing to do.");
    // The argument has been moved from by now, so the member is used here and below.
    const bool collision = labels_collide(parts_, along);
    tstrvec joined;
    for (int p = 1; p <= count(); ++p) {
        // Stored before the test, so that every part has an offset and the list stays indexed by
        // part. For sizes 2, 3 and 4, of which the second does not fit, the offsets are 0, 2 and
        // 2.
        offsets_.append(joined.n());
        if (!fits(p)) continue;
        for (int k = 1; k <= header_of_part(p).size(along); ++k)
            joined.append(joined_label(parts_[p], along, k, labels, collision));
    }

    const auto size = [&](Dimension d) { return d == along ? joined.n() : header_of_part(1).size(d); };
    header_.setdim(size(Dimension::rows), size(Dimension::columns), size(Dimension::matrices));
    // Must come before the joined labels are set, which replace the first part's along that
    // dimension.
    header_.copylabels(header_of_part(1));
    header_.labels(along) = std::move(joined);
    header_.title = fmt::format("Datasets joined as {}", plural_of(along));
}

bool Join::fits(int p) const {
    const auto agrees = [&](Dimension d) {
        return d == along_ || header_of_part(p).size(d) == header_of_part(1).size(d);
    };
    return agrees(Dimension::rows) && agrees(Dimension::columns) && agrees(Dimension::matrices);
}

tsmat3 Join::allocate() const {
    tsmat3 result(header_.nr(), header_.nc(), header_.nm());
    result.copylabels(header_);
    result.title = header_.title;
    return result;
}

void Join::place(tsmat3& result, int p, int k, const tsmat& matrix) const {
    if (!fits(p) || matrix.nr() != header_of_part(p).nr() || matrix.nc() != header_of_part(p).nc())
        throw Error(fmt::format("{} does not have the shape that was expected.", parts_[p].name));
    // Only the joined dimension is shifted. With rows joined and an offset of 2, row 1 of the part
    // goes to row 3 of the same matrix k.
    const auto shift = [&](Dimension d) { return d == along_ ? offset(p) : 0; };
    tsmat& level = result.level(k + shift(Dimension::matrices));
    for (int i = 1; i <= matrix.nr(); ++i)
        std::ranges::copy(matrix.row(i), level.row(i + shift(Dimension::rows)).begin() + shift(Dimension::columns));
}

}  // namespace kovalt

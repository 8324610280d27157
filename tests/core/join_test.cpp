/*
 * Joins parts along one dimension and checks the labels of the result and the placing of cells.
 * The join is built from the parts first, then allocates the result, and each matrix is placed by
 * the number of its part.
 */
#include "core/join.h"

#include "platform/error.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

// Without labels the part has columns but an empty label list, which makes the join fall back on
// numbers.
Join::Part part_with_columns(const std::string& name, int columns, const Texts& labels = {}) {
    Join::Part part{name, {}};
    part.header.setdim(1, columns, 1);
    for (const std::string& label : labels) part.header.cdvn.append(label);
    return part;
}

TEST(Join, LabelsFollowTheScheme) {
    const auto f = part_with_columns("f", 2, {"A", "B"}), g = part_with_columns("g", 2, {"a", "C"});
    const auto bare = part_with_columns("bare", 2), lone = part_with_columns("lone", 1, {"Age"});
    using enum JoinLabels;
    // "A" and "a" clash because case is ignored, so smart puts the part name before every label,
    // while f alone keeps its labels bare. A part with one column goes by its name, not by its
    // label "Age".
    const struct {
        tvec<Join::Part> parts;
        JoinLabels scheme;
        Texts expected;
    } cases[] = {
        {{f, bare}, label, {"A", "B", "1", "2"}},
        {{f, g, bare}, name_and_label, {"f-A", "f-B", "g-a", "g-C", "bare-1", "bare-2"}},
        {{f, g, lone}, name_and_number, {"f-1", "f-2", "g-1", "g-2", "lone-1"}},
        {{f, bare, lone}, smart, {"A", "B", "bare-1", "bare-2", "lone"}},
        {{f, g, bare}, smart, {"f-A", "f-B", "g-a", "g-C", "bare-1", "bare-2"}},
        {{f, bare, lone}, name_if_ambiguous, {"A", "B", "1", "2", "lone"}},
    };
    for (const auto& [parts, scheme, expected] : cases)
        EXPECT_EQ(texts_of(Join(parts, Dimension::columns, scheme).header().cdvn), expected);
}

TEST(Join, PlacesMatricesAndRefusesOneOfAnotherShape) {
    const tsmat a = matrix_of({{1, 2}}), b = matrix_of({{3, NA}});
    const Join join({{"a", a}, {"b", b}}, Dimension::matrices, JoinLabels::smart);
    tsmat3 joined = join.allocate();
    join.place(joined, 1, 1, a);
    join.place(joined, 2, 1, b);
    EXPECT_TRUE(has_cells(joined.level(1), {{1, 2}}));
    EXPECT_TRUE(has_cells(joined.level(2), {{3, NA}}));
    EXPECT_THROW(join.place(joined, 2, 1, matrix_of({{1, 2, 3}})), Error);
}

}  // namespace
}  // namespace kovalt::test

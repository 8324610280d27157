/*
 * Checks the gathering of ties read one at a time, whose labels get numbers on first sight and
 * whose final size may be fixed late.
 */
#include "core/tie_accumulator.h"

#include "support/datasets.h"

namespace kovalt::test {
namespace {

TEST(TieAccumulator, OneModeNumbersKnownLabelsFirstAndAddsRepeats) {
    // The known label c is 1, then a is 2, A is 3 and late is 4. The tie from late falls outside
    // the three nodes of the matrix, though its label is still counted.
    TieAccumulator ties(3, 3, {.modes = TieRules::Modes::one, .absent = missing}, {}, {"c"});
    for (const auto& [from, to] : {std::pair{"a", "c"}, {"c", "A"}, {"a", "c"}, {"late", "a"}}) {
        const int row = ties.row_of(from);
        ties.add(row, ties.column_of(to), 2);
    }
    const tsmat m = ties.matrix();
    EXPECT_TRUE(has_cells(m, {{NA, NA, 2}, {4, NA, NA}, {NA, NA, NA}}));
    EXPECT_EQ(texts_of(m.cdvn), (Texts{"c", "a", "A"}));
    EXPECT_EQ(ties.row_labels().n(), 4);
}

TEST(TieAccumulator, KeepsMatricesApartAndTakesItsSizeAndOrderLate) {
    TieAccumulator ties(TieAccumulator::unbounded, TieAccumulator::unbounded, {.repeats = TieRules::Repeats::replace});
    ties.add(ties.row_of("r"), 3, 7, 2);
    // Under replace the 5 overwrites the 7 instead of adding to it.
    ties.add(1, 3, 5, 2);
    ties.add(2, 1, 1, 2);
    ties.add(9, 9, 1, 2);
    // The tie at (9, 9) drops out here.
    ties.resize(2, 3);
    EXPECT_TRUE(has_cells(ties.cells(2, {2, 1}, {3, 1, 2}), {{0, 1, 0}, {5, 0, 0}}));
    EXPECT_TRUE(has_cells(ties.matrix(1), {{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(texts_of(ties.matrix().rdvn), (Texts{"r", ""}));
    EXPECT_FALSE(ties.matrix().cdvn.hasval());
}

TEST(TieAccumulator, AbsurdShapesAreRefused) {
    const int most = TieAccumulator::unbounded;
    EXPECT_NO_THROW(require_importable(32767, 32767));
    EXPECT_THROW(require_importable(100'000, 100'000), Error);
    EXPECT_THROW(require_importable(most, most, most), Error);
    // One cell per matrix, yet the number of matrices alone is too large.
    EXPECT_THROW(require_importable(1, 1, most), Error);
    // 10 * 10 * 2 is 200 cells, one above the given limit.
    EXPECT_THROW(require_importable(10, 10, 2, 199), Error);
}

}  // namespace
}  // namespace kovalt::test

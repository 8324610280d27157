/*
 * Checks correlations over matrix cells, saved datasets and columns against values worked by hand.
 * The profiles 1, 2, 3 and 1, 3, 2 recur in each form of input and give 0.5 each time.
 */
#include "numeric/similarity/correlations.h"

#include "dataset/dataset.h"
#include "platform/error.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using Correlations = Sandbox;

TEST_F(Correlations, OfCellsSkipMissingPairsAndASquareDiagonal) {
    const tsmat a = matrix_of({{NA, 1}, {2, 3}});
    const tsmat b = matrix_of({{9, 1}, {3, 2}});
    const tsmat row = matrix_of({{1, 2, 3}});
    // Off the diagonal only the pairs 1, 1 and 2, 3 remain, and two rising points correlate
    // perfectly.
    EXPECT_NEAR(CorrelateCells(a, b, Diagonal::excluded), 1, 1e-12);
    EXPECT_NEAR(CorrelateCells(row, matrix_of({{1, 3, 2}}), Diagonal::excluded), 0.5, 1e-12);
    EXPECT_THROW(CorrelateCells(a, row, Diagonal::included), Error);

    save_dataset("a", a);
    save_dataset("b", b);
    EXPECT_NEAR(CorrelateDatasetFiles("a", "b", Diagonal::included), 0.5, 1e-12);
    EXPECT_EQ(CorrelateDatasetFiles("a", "none", Diagonal::included), missing);
}

TEST_F(Correlations, OfColumnsArePairwise) {
    tsmat cases = matrix_of({{1, 1, 7}, {2, 3, 7}, {3, 2, 7}, {NA, 9, 7}});
    cases.cdvn = {"a", "b", "c"};
    // Column c is constant, so it has no correlation, not even with itself on the diagonal.
    EXPECT_TRUE(has_cells(ColumnCorrelationMatrix(cases), {{1, 0.5, NA}, {0.5, 1, NA}, {NA, NA, 1}}));
    const tsmat chosen = ColumnCorrelationMatrix(cases, {2, 1});
    EXPECT_TRUE(has_cells(chosen, {{1, 0.5}, {0.5, 1}}));
    EXPECT_THAT(chosen.rdvn, testing::ElementsAre("b", "a"));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Reduces matrices and stacks of matrices to sums, averages, extremes and standard deviations
 * along the axes that are not kept. Missing cells are skipped, and an entry without cells becomes
 * 0 for a sum and NA for the other operations. Results are matrices too: one kept axis gives a
 * single column, two give rows by columns.
 */
#include "core/axis_reduction.h"

#include <cmath>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

// The first matrix sets the shape, so the list and its first matrix must not be empty and the
// others must have the same shape. Levels count from 1 and the list from 0.
tsmat3 stack_of(const std::vector<Rows>& matrices) {
    tsmat3 stack(static_cast<int>(matrices.front().size()), static_cast<int>(matrices.front().front().size()),
                 static_cast<int>(matrices.size()));
    for (int k = 1; k <= stack.nm(); ++k) stack.level(k) = matrix_of(matrices[k - 1]);
    return stack;
}

TEST(AxisReduction, EachOperationAlongEachAxisOfOneMatrix) {
    // A row of missing cells; the diagonal (1, 3, NA) left out where it is excluded.
    const tsmat m = matrix_of({{1, 2, 4}, {-1, 3, 0}, {NA, NA, NA}});
    // The included sum is 9 and loses 1 + 3 without the diagonal. Row 1 then averages (2 + 4) / 2
    // = 3. The spread divides by the number of cells: 1, 2 and 4 have variance 21 / 3 - 49 / 9 =
    // 14 / 9. Kept columns still come out as one column of results.
    const std::tuple<KeptAxes, Reduction, Diagonal, Rows> cases[] = {
        {KeptAxes::none, Reduction::sum, Diagonal::included, {{9}}},
        {KeptAxes::none, Reduction::sum, Diagonal::excluded, {{5}}},
        {KeptAxes::rows, Reduction::sum, Diagonal::excluded, {{6}, {-1}, {0}}},
        {KeptAxes::rows, Reduction::average, Diagonal::excluded, {{3}, {-0.5}, {NA}}},
        {KeptAxes::rows, Reduction::minimum, Diagonal::included, {{1}, {-1}, {NA}}},
        {KeptAxes::columns, Reduction::maximum, Diagonal::excluded, {{-1}, {2}, {4}}},
        {KeptAxes::columns, Reduction::maximum, Diagonal::included, {{1}, {3}, {4}}},
        {KeptAxes::rows, Reduction::stddev, Diagonal::included, {{std::sqrt(14.0) / 3}, {std::sqrt(26.0) / 3}, {NA}}},
    };
    for (const auto& [kept, reduction, diagonal, expected] : cases) {
        EXPECT_TRUE(has_cells(reduce(m, kept, reduction, diagonal), expected))
            << static_cast<int>(kept) << " " << static_cast<int>(reduction);
    }
}

TEST(AxisReduction, EmptyEntriesAndTheSpreadOfEqualCells) {
    const tsmat one = matrix_of({{7}});
    // Leaving out the diagonal of a 1 by 1 matrix leaves no cells at all, which separates the
    // empty sum from the other operations.
    EXPECT_TRUE(has_cells(reduce(one, KeptAxes::none, Reduction::sum, Diagonal::excluded), {{0}}));
    for (const Reduction r : {Reduction::average, Reduction::minimum, Reduction::maximum, Reduction::stddev})
        EXPECT_TRUE(has_cells(reduce(one, KeptAxes::none, r, Diagonal::excluded), {{NA}}));
    EXPECT_TRUE(has_cells(reduce(one, KeptAxes::none, Reduction::stddev, Diagonal::included), {{0}}));
    // A maximum of 0 is a real result and must not be mistaken for the absence of cells.
    EXPECT_TRUE(
        has_cells(reduce(matrix_of({{0, 0}, {0, 0}}), KeptAxes::none, Reduction::maximum, Diagonal::included), {{0}}));
    // All four cells count although the diagonal is excluded, as this matrix is not square: the
    // mean is 2.5 and the variance 5 / 4.
    EXPECT_TRUE(has_cells(reduce(matrix_of({{1, 2, 3, 4}}), KeptAxes::none, Reduction::stddev, Diagonal::excluded),
                          {{std::sqrt(1.25)}}));
}

TEST(AxisReduction, AlongTheMatricesOfAStack) {
    const tsmat3 stack = stack_of({{{1, 2}, {3, 4}}, {{5, NA}, {7, 8}}});
    // With both kept axes in the cells, each matrix of the stack is a column of the result: row 1
    // without its diagonal gives 2 from the first matrix and 0 from the second, where NA is all
    // that remains. Averaging over the matrices gives (3 + 7) / 2 = 5 below the diagonal.
    const std::tuple<KeptAxes, Reduction, Diagonal, Rows> cases[] = {
        {KeptAxes::matrices, Reduction::sum, Diagonal::included, {{10}, {20}}},
        {KeptAxes::matrices, Reduction::average, Diagonal::excluded, {{2.5}, {7}}},
        {KeptAxes::rows, Reduction::maximum, Diagonal::included, {{5}, {8}}},
        {KeptAxes::columns, Reduction::minimum, Diagonal::excluded, {{3}, {2}}},
        // The result's diagonal is not computed when the input's is excluded.
        {KeptAxes::rows_and_columns, Reduction::average, Diagonal::excluded, {{0, 2}, {5, 0}}},
        {KeptAxes::rows_and_columns, Reduction::sum, Diagonal::included, {{6, 2}, {10, 12}}},
        {KeptAxes::rows_and_matrices, Reduction::sum, Diagonal::excluded, {{2, 0}, {3, 7}}},
        {KeptAxes::columns_and_matrices, Reduction::maximum, Diagonal::included, {{3, 7}, {4, 8}}},
    };
    for (const auto& [kept, reduction, diagonal, expected] : cases) {
        EXPECT_TRUE(has_cells(reduce(stack, kept, reduction, diagonal), expected))
            << static_cast<int>(kept) << " " << static_cast<int>(reduction);
    }
}

}  // namespace
}  // namespace kovalt::test

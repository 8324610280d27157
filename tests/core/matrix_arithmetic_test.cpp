/*
 * Checks products, totals and sparse matrices against results worked out by hand or by the dense
 * routines. Missing terms are left out of sums instead of spreading, and a sparse matrix reads
 * back 0 where nothing is stored.
 */
#include "core/matrix_arithmetic.h"

#include "core/marginals.h"
#include "core/sparse_matrix.h"
#include "core/sparse_product.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

tsparsemat sparse_of(const tsmat& dense) {
    tsparsemat m(dense.nr(), dense.nc());
    for (int i = 1; i <= m.nr(); ++i) m.setrow(i, dense.row(i));
    return m;
}

TEST(MatrixArithmetic, AProductLeavesOutMissingTerms) {
    const tsmat a = matrix_of({{1, 2}, {0, NA}, {NA, 3}});
    const tsmat b = matrix_of({{4, 5, 1}, {6, NA, 0}});
    // Cell (1, 2) is 1 * 5 with the missing term left out. Cell (3, 2) has no complete term and is
    // NA, while (3, 3) is 3 * 0.
    EXPECT_TRUE(has_cells(product(a, b), {{16, 5, 1}, {0, 0, 0}, {18, NA, 0}}));
    // The exclusion clears the diagonal of the result, not of the factors: a(1, 1) still gives the
    // 5.
    EXPECT_TRUE(has_cells(product(a, b, Diagonal::excluded), {{0, 5, 1}, {0, 0, 0}, {18, NA, 0}}));
    EXPECT_THROW((void)product(a, a), Error);
    EXPECT_TRUE(has_cells(emult(a, a), {{1, 4}, {0, NA}, {NA, 9}}));
    EXPECT_THROW((void)emult(a, b), Error);
}

TEST(MatrixArithmetic, TotalsSkipMissingCells) {
    const tsmat m = matrix_of({{1, 3, NA}, {2, -2, 0}, {1, 0, 4}});
    const auto [rows, columns] = getmarginals(m, Diagonal::excluded);
    EXPECT_THAT(rows, ElementsAre(3, 2, 1));
    EXPECT_THAT(columns, ElementsAre(3, 3, 0));
    EXPECT_EQ(getweightedrowsum(m, 1, {10, 2, 5}), 16);

    tsmat shares = m;
    normrows(shares, Diagonal::excluded);
    // Row 1 is divided by 1 + 3 = 4 with its diagonal counted, but the diagonal cell itself stays.
    // Row 2 adds up to 0 and is left as it is.
    EXPECT_TRUE(has_cells(shares, {{1, 0.75, NA}, {2, -2, 0}, {0.2, 0, 4}}));
    shares = m;
    normcols(shares);
    EXPECT_TRUE(has_cells(shares, {{0.25, 3, NA}, {0.5, -2, 0}, {0.25, 0, 1}}));
}

TEST(SparseMatrix, StoresNeitherTinyNorMissingValues) {
    tsparsemat m = sparse_of(matrix_of({{1e-7, 0.5, NA, 2}}));
    EXPECT_EQ(m.getcount(1), 2);
    // Storing NA removes the cell, so the later count of 2 comes from columns 1 and 4.
    m.fput(1, 2, NA);
    EXPECT_EQ(m.sumcell(1, 1, 3), 3);
    EXPECT_EQ(m.sumcell(1, 4, 1), 3);
    m.divcell(1, 4, 2);
    HadamardPower(m, 2);
    EXPECT_TRUE(has_cells(m, {{9, 0, 0, 2.25}}));
    EXPECT_EQ(m.getcount(1), 2);
    m.fput(1, 1, -1);
    EXPECT_THROW(HadamardPower(m, 0.5), Error);
    EXPECT_THROW(m.newcell(1, 5, 1), Error);
}

TEST(SparseMatrix, ProductsAgreeWithDenseOnes) {
    const tsmat dense = random_network(20, 0.15, Ties::directed, 1);
    tsparsemat m = sparse_of(dense);
    // Taken before square, which overwrites m with its own product.
    const Rows expected = rows_of(product(dense, dense));
    EXPECT_TRUE(has_cells(product(m, dense), expected));
    square(m);
    EXPECT_TRUE(has_cells(m, expected));
}

// Sums that have left the single range stay beyond it, whichever sign each overflow had, and a zero adds nothing.
TEST(SparseMatrix, OverflowsOfBothSignsMeetBeyondTheSingleRange) {
    const tsmat overflowed = matrix_of({{INFINITY, -INFINITY, 1e30}});
    const tsmat b = matrix_of({{1, 0}, {1, 0}, {1e30, 2}});
    const tsmat p = SparseMatrixProduct(overflowed, b);
    // Plain arithmetic would turn infinity minus infinity into NaN. In the second column, infinity
    // times 0 must be skipped for the same reason.
    EXPECT_EQ(p(1, 1), INFINITY);
    EXPECT_EQ(p(1, 2), 2e30f);
}

TEST(SparseMatrix, SymmetrizingTakesTheLargerStoredValue) {
    tsparsemat m = sparse_of(matrix_of({{1, 3, -2}, {5, 0, 0}, {0, 4, 0}}));
    symmetrize(m);
    // -2 stays although 0 is larger, because the cell opposite is not stored and takes no part.
    EXPECT_TRUE(has_cells(m, {{1, 5, -2}, {5, 0, 4}, {-2, 4, 0}}));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Compares statistics of whole matrices, rows and columns with hand-worked values, and the faster
 * passes with the cell-by-cell ones. getstats and its row and column forms serve as the reference,
 * so largest_cell and the sparse passes must agree with them on missing cells, NaN and either
 * treatment of the diagonal.
 */
#include "core/matrix_statistics.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/cell_total.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(MatrixStatistics, DiagonalsAndMissingCells) {
    const tsmat m = matrix_of({{9, 1, 3}, {-2, 9, NA}, {-1, 4, 9}});
    EXPECT_DOUBLE_EQ(getstats(m, Diagonal::excluded).mean, 1);
    EXPECT_EQ(getrowstats(m, 2, Diagonal::excluded).n, 1);
    EXPECT_EQ(getcolstats(m, 2, Diagonal::excluded).tot, 5);
    EXPECT_EQ(getminmax(m).max, 9);
    // The lower half leaves out the diagonal even where it is included, so the 9s do not count and
    // 4 is the largest.
    EXPECT_EQ(getminmax(m, Diagonal::included, Half::lower).max, 4);
    // The third pair has a missing cell. The two that remain, (9, -2) and (1, 9), lie on a falling
    // line.
    EXPECT_DOUBLE_EQ(correlaterows(m, 1, 2), -1);

    tsmat wide = matrix_of({{7, 1, NA, 5}});
    standardize(wide, Diagonal::excluded);
    // The cells 1 and 5 have mean 3 and spread 2. The excluded 7 is left as it is, and meancenter
    // then counts it in the mean 7 / 3.
    EXPECT_TRUE(has_cells(wide, {{7, -1, NA, 1}}));
    meancenter(wide);
    EXPECT_TRUE(has_cells(wide, {{14. / 3, -10. / 3, NA, -4. / 3}}));
}

TEST(MatrixStatistics, TheLargestCellIsTheLargestCase) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    tsmat long_rows(3, 150, -5);
    long_rows(2, 131) = 60;
    long_rows(3, 77) = nan;
    long_rows(1, 1) = 50;
    // Matrices without a positive cell catch a search that starts from 0, and those without a
    // valid cell must give the same missing value as getstats.
    for (const tsmat& m : {matrix_of({{9, 1, 3}, {-2, 9, NA}, {-1, 4, 9}}), matrix_of({{nan, -3}, {NA, -7}}),
                           matrix_of({{NA, NA}, {NA, 2}}), matrix_of({{NA}}), long_rows}) {
        for (const Diagonal diagonal : {Diagonal::included, Diagonal::excluded}) {
            EXPECT_EQ(largest_cell(m, diagonal), getstats(m, diagonal).max) << m.nr() << "x" << m.nc();
        }
    }
}

void expect_same_statistics(const tstatsrec& sparse, const tstatsrec& dense, const std::string& where) {
    const auto a = sparse.asArray(), b = dense.asArray();
    for (std::size_t k = 0; k < a.size(); ++k) {
        // Where the reference has no number, a difference would say nothing, so just the missing
        // state is compared.
        if (b[k] == missing || std::isnan(b[k])) {
            EXPECT_EQ(a[k] == missing, b[k] == missing) << where << " statistic " << k;
        } else {
            // The tolerance is relative above 1 and absolute below it: a value of 5000 may differ
            // by 5e-9.
            EXPECT_NEAR(a[k], b[k], 1e-12 * std::max(1.0, std::abs(b[k]))) << where << " statistic " << k;
        }
    }
}

TEST(MatrixStatistics, TheSparsePassesAgreeWithTheCellByCellOnes) {
    tsmat sparse_rows(6, 40, 0);
    sparse_rows(1, 3) = 2.5F;
    sparse_rows(2, 2) = -4;
    sparse_rows(2, 39) = NA;
    sparse_rows(4, 4) = 7;
    sparse_rows(4, 17) = 1;
    // Negative zero equals 0 but has other bits, so a pass that looks for zeros by their bits
    // would treat it as a value. Rows 3 and 5 hold nothing but zeros.
    sparse_rows(6, 1) = -0.0F;
    for (const tsmat& m : {matrix_of({{9, 0, 3}, {0, 0, NA}, {-1, 0, 0}}), matrix_of({{0, 1}, {1, 0}}),
                           matrix_of({{0, 0, 0, 0}}), matrix_of({{NA, 0}, {0.5, NA}}), sparse_rows}) {
        for (const Diagonal diagonal : {Diagonal::included, Diagonal::excluded}) {
            const std::string shape = std::to_string(m.nr()) + "x" + std::to_string(m.nc());
            expect_same_statistics(getstats_sparse(m, diagonal), getstats(m, diagonal), shape + " cells");
            const tvec<tstatsrec> rows = getrowstats_sparse(m, diagonal), columns = getcolstats_sparse(m, diagonal);
            for (int i = 1; i <= m.nr(); ++i)
                expect_same_statistics(rows[i], getrowstats(m, i, diagonal), shape + " row " + std::to_string(i));
            for (int j = 1; j <= m.nc(); ++j)
                expect_same_statistics(columns[j], getcolstats(m, j, diagonal), shape + " column " + std::to_string(j));
        }
    }
}

TEST(MatrixStatistics, TheFieldWidthHasAtLeastOneDigit) {
    // The last argument scales the cells first: -3.5 and 12.25 become -35.00 and 122.50, six
    // characters each.
    EXPECT_EQ(getminwidth(matrix_of({{-3.5, 12.25}}), 2, 10), 6);
    EXPECT_EQ(getminwidth(matrix_of({{0.001}}), -3, 1), 5);
    EXPECT_EQ(getminwidth(matrix_of({{NA}}), 0, 1), 1);
    EXPECT_EQ(getminwidth(matrix_of({{1}}), 0, 100), 3);
}

}  // namespace
}  // namespace kovalt::test

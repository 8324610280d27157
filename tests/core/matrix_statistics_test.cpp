#include "core/matrix_statistics.h"

#include <limits>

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
    EXPECT_EQ(getminmax(m, Diagonal::included, Half::lower).max, 4);
    EXPECT_DOUBLE_EQ(correlaterows(m, 1, 2), -1);

    tsmat wide = matrix_of({{7, 1, NA, 5}});
    standardize(wide, Diagonal::excluded);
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
    for (const tsmat& m : {matrix_of({{9, 1, 3}, {-2, 9, NA}, {-1, 4, 9}}), matrix_of({{nan, -3}, {NA, -7}}),
                           matrix_of({{NA, NA}, {NA, 2}}), matrix_of({{NA}}), long_rows}) {
        for (const Diagonal diagonal : {Diagonal::included, Diagonal::excluded}) {
            EXPECT_EQ(largest_cell(m, diagonal), getstats(m, diagonal).max) << m.nr() << "x" << m.nc();
        }
    }
}

TEST(MatrixStatistics, TheFieldWidthHasAtLeastOneDigit) {
    EXPECT_EQ(getminwidth(matrix_of({{-3.5, 12.25}}), 2, 10), 6);
    EXPECT_EQ(getminwidth(matrix_of({{0.001}}), -3, 1), 5);
    EXPECT_EQ(getminwidth(matrix_of({{NA}}), 0, 1), 1);
    EXPECT_EQ(getminwidth(matrix_of({{1}}), 0, 100), 3);
}

}  // namespace
}  // namespace kovalt::test

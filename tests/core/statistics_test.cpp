/*
 * Checks sums, extremes, scaling and field widths, with missing values left out of the arithmetic
 * and the diagonal left out on request.
 */
#include "core/matrix_statistics.h"
#include "core/vector_math.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(VectorMath, AMissingFirstValueIsNoExtreme) {
    tdvec v{NA, 2, 8, 8, 1};
    EXPECT_EQ(indexoflargest(v), 3);
    EXPECT_EQ(indexofsmallest(v), 5);
    EXPECT_EQ(indexoflargest(tivec{missing_integer, 3, 7}), 3);
    // An empty vector still yields 1, so a caller must check the length before using the index.
    EXPECT_EQ(indexoflargest(tivec{}), 1);
    EXPECT_EQ(getsum(v), 19);
    // Each value becomes largest plus smallest minus itself: 2 turns into 8 + 1 - 2 = 7.
    reversevalues(v);
    EXPECT_THAT(v, ElementsAre(NA, 7, 1, 1, 8));
    max1(v);
    EXPECT_THAT(v, ElementsAre(NA, 0.875, 0.125, 0.125, 1));
}

TEST(VectorMath, LengthAndSign) {
    tdvec v{-3, missing_as<float>, -4};
    // The length is 5, so -3 and -4 double; positivize then flips the signs because negatives
    // prevail.
    normalize(v, 10);
    positivize(v);
    recodena(v, -1);
    EXPECT_THAT(v, ElementsAre(6, -1, 8));
    EXPECT_FALSE(mostlynegative(tivec{-1, -2, 3, 4}));
    tdvec zeros(2);
    normalize(zeros);
    EXPECT_THAT(zeros, ElementsAre(0, 0));
}

TEST(MatrixStatistics, DiagonalsAndMissingCells) {
    const tsmat m = matrix_of({{9, 1, 3}, {-2, 9, NA}, {-1, 4, 9}});
    EXPECT_DOUBLE_EQ(getstats(m, Diagonal::excluded).mean, 1);
    EXPECT_EQ(getrowstats(m, 2, Diagonal::excluded).n, 1);
    EXPECT_EQ(getcolstats(m, 2, Diagonal::excluded).tot, 5);
    EXPECT_EQ(getminmax(m).max, 9);
    EXPECT_EQ(getminmax(m, Diagonal::included, Half::lower).max, 4);
    // Only the pairs (9, -2) and (1, 9) are complete, and two points correlate perfectly.
    EXPECT_DOUBLE_EQ(correlaterows(m, 1, 2), -1);

    tsmat wide = matrix_of({{7, 1, NA, 5}});
    standardize(wide, Diagonal::excluded);
    // The 7 is skipped as a diagonal cell although the matrix is not square; 1 and 5 have mean 3
    // and deviation 2.
    EXPECT_TRUE(has_cells(wide, {{7, -1, NA, 1}}));
    meancenter(wide);
    EXPECT_TRUE(has_cells(wide, {{14. / 3, -10. / 3, NA, -4. / 3}}));
}

TEST(MatrixStatistics, TheFieldWidthHasAtLeastOneDigit) {
    // Cells are multiplied by 10 first: both -35.00 and 122.50 take six characters.
    EXPECT_EQ(getminwidth(matrix_of({{-3.5, 12.25}}), 2, 10), 6);
    EXPECT_EQ(getminwidth(matrix_of({{0.001}}), -3, 1), 5);
    EXPECT_EQ(getminwidth(matrix_of({{NA}}), 0, 1), 1);
    EXPECT_EQ(getminwidth(matrix_of({{1}}), 0, 100), 3);
}

}  // namespace
}  // namespace kovalt::test

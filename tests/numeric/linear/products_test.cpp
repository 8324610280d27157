/*
 * Compares the matrix products with cells worked out by hand, or with sums and counts built here
 * by another route. Cells marked NA are tried both with and without recoding to zero. Shapes that
 * do not fit must be refused with an error.
 */
#include "numeric/linear/products.h"

#include "platform/error.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

TEST(Products, OfRectangularFactors) {
    const tsmat a = matrix_of({{1, 0, 2}, {-1, 3, 0}});
    EXPECT_TRUE(has_cells(RowCrossProducts(a), {{5, -1}, {-1, 10}}));
    EXPECT_TRUE(has_cells(ColumnCrossProducts(a), {{2, -3, 2}, {-3, 9, 0}, {2, 0, 4}}));
    // Both rows fill column 1, yet with opposite signs: the product is -1, and they do not count
    // as overlapping.
    EXPECT_TRUE(has_cells(RowOverlapIndicator(a), {{1, 0}, {0, 1}}));
    EXPECT_TRUE(has_cells(ColumnOverlapIndicator(a), {{1, 0, 1}, {0, 1, 0}, {1, 0, 1}}));
    EXPECT_THAT(MatrixVectorProduct(a, {1, 2, 3}), are_near({7, 5}));
    EXPECT_THAT(VectorMatrixProduct({1, 2}, a), are_near({-1, 6, 2}));
    EXPECT_THAT([&] { (void)MatrixProduct(a, a); }, testing::ThrowsMessage<Error>("Not conformable"));
    EXPECT_THROW(BooleanProduct(a, a), Error);
}

// Widths up to four keep their sums apart from wider ones; each gives the sums by definition, in double precision.
TEST(Products, WeightedCrossProductsOfEveryWidth) {
    for (int width = 1; width <= 6; ++width) {
        SCOPED_TRACE(width);
        tsmat x(7, width);
        tevec weights(7);
        // The added 1e-4 * j gives the cells fractions whose products need more digits than a
        // float has, so sums kept in single precision would miss the 1e-12 tolerance.
        for (int i = 1; i <= 7; ++i) {
            weights[i] = 0.5 * i;
            for (int j = 1; j <= width; ++j)
                x(i, j) = static_cast<float>((i * 3 + j * 5) % 7) + 1e-4f * static_cast<float>(j);
        }
        Rows weighted(width, std::vector<double>(width)), plain = weighted;
        for (int j = 0; j < width; ++j) {
            for (int k = 0; k < width; ++k) {
                for (int i = 1; i <= 7; ++i) {
                    weighted[j][k] += weights[i] * double{x(i, j + 1)} * x(i, k + 1);
                    plain[j][k] += double{x(i, j + 1)} * x(i, k + 1);
                }
            }
        }
        EXPECT_TRUE(has_cells(weighted_cross_products(x, weights), weighted, 1e-12));
        EXPECT_TRUE(has_cells(weighted_cross_products(x), plain, 1e-12));
    }
}

TEST(Products, MissingCellsAreRecodedOnTheDiagonalToo) {
    const tsmat a = matrix_of({{NA, 2}, {NA, 0}});
    EXPECT_TRUE(has_cells(RowCrossProducts(a, MissingCells::as_zero), {{4, 0}, {0, 0}}));
    EXPECT_TRUE(has_cells(RowOverlapIndicator(a, MissingCells::as_zero), {{1, 0}, {0, 0}}));
    // Unless recoded, the two NA cells take part in the products, so the rows overlap although row
    // 2 holds only a zero besides.
    EXPECT_TRUE(has_cells(RowOverlapIndicator(a), {{1, 1}, {1, 1}}));
    EXPECT_THAT(MatrixVectorProduct(a, {NA, 3}, MissingCells::as_zero), are_near({6, 0}));
    // A missing cell on either side drops the pair, which leaves 2 * 4.
    EXPECT_EQ(DotProduct({NA, 2, 3}, {1, 4, NA}, MissingCells::as_zero), 8);
}

TEST(Products, BooleanProductMarksTheWalksOfTwoSteps) {
    tsmat a = random_network(130, 0.05, Ties::directed, 1);
    const tsmat reached = BooleanProduct(a, a);
    // Squaring overwrites a, so the Boolean product has to be taken first. The square counts the
    // walks of two steps, and any count above zero becomes 1.
    SquareInPlace(a);
    for (float& walks : a.cells()) walks = walks > 0;
    EXPECT_TRUE(has_cells(reached, rows_of(a)));
}

}  // namespace
}  // namespace kovalt::test

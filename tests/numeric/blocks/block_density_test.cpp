#include "numeric/blocks/block_density.h"

#include <numeric>
#include <random>

#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(BlockDensity, MeansOfThePresentCellsOfEachBlock) {
    const tsmat data = matrix_of({
        {9, 1, 0, 2},
        {1, 9, NA, 4},
        {0, 3, 9, 0},
        {6, 0, 2, 9},
    });
    const tivec classes{1, 1, 2, 2};
    // Without the diagonal, block (1, 1) holds cells (1, 2) and (2, 1); the missing cell (2, 3) is not counted.
    EXPECT_TRUE(has_cells(BlockDensityTable(data, classes, classes, 2, 2, false), {{1, 2}, {2.25, 1}}));
    EXPECT_TRUE(has_cells(BlockDensityTable(data, classes, classes, 2, 2, true), {{5, 2}, {2.25, 5}}));
    EXPECT_EQ(BlockDensityTable(data, classes, classes, 2, 2, false).title, "Density Table");
    // A class of one member has no cells in its diagonal block.
    EXPECT_TRUE(has_cells(BlockDensityTable(data, tivec{1, 2, 2, 2}, tivec{1, 2, 2, 2}, 2, 2, false),
                          {{NA, 1}, {7.0 / 3, 9.0 / 5}}));
    // Two-mode data still leave out the cells whose two indices agree.
    const tsmat two_mode = matrix_of({{5, 1, 2}, {3, 5, 4}});
    EXPECT_TRUE(has_cells(BlockDensityTable(two_mode, tivec{1, 1}, tivec{1, 1, 2}, 1, 2, false), {{2, 3}}));
    EXPECT_THROW((void)BlockDensityTable(data, tivec{1, 1, 3, 2}, classes, 2, 2, false), Error);
    EXPECT_THROW((void)BlockDensityTable(data, tivec{1, 1, 2}, classes, 2, 2, false), Error);
    // A class of 0 leaves row 2 and column 3 out.
    EXPECT_TRUE(
        has_cells(BlockDensityTable(data, tivec{1, 0, 2, 2}, tivec{1, 1, 0, 2}, 2, 2, false), {{1, 2}, {2.25, 0}}));
    // Extremes see the zeros that the pass skips, and an empty block has none.
    const BlockSums extremes = block_sums(data, tivec{1, 2, 2, 2}, tivec{1, 2, 2, 2}, 2, 2, {false, true, true});
    EXPECT_TRUE(has_cells(block_maxima(extremes), {{NA, 2}, {6, 4}}));
    EXPECT_TRUE(has_cells(block_minima(extremes), {{NA, 0}, {0, 0}}));
}

TEST(BlockDensity, TheSumsMeetABruteForceCount) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(-3, 3);
    tsmat data(13, 11);
    for (float& cell : data.cells()) cell = value(random) > 0 ? static_cast<float>(value(random)) : 0;
    data(2, 2) = data(5, 7) = data(13, 1) = static_cast<float>(missing);
    tivec rows(13), columns(11);
    for (int i = 1; i <= 13; ++i) rows[i] = 1 + (i * 7) % 3;
    for (int j = 1; j <= 11; ++j) columns[j] = 1 + (j * 5) % 4;
    for (const bool diagonal : {false, true}) {
        const BlockSums blocks = block_sums(data, rows, columns, 3, 4, {diagonal, true, true});
        for (int a = 1; a <= 3; ++a) {
            for (int b = 1; b <= 4; ++b) {
                double sum = 0, squares = 0;
                double count = 0;
                double largest = -1e300, smallest = 1e300;
                for (int i = 1; i <= 13; ++i) {
                    for (int j = 1; j <= 11; ++j) {
                        if (rows[i] != a || columns[j] != b || (i == j && !diagonal) || data.isna(i, j)) continue;
                        sum += data(i, j);
                        squares += data(i, j) * data(i, j);
                        largest = std::max<double>(largest, data(i, j));
                        smallest = std::min<double>(smallest, data(i, j));
                        ++count;
                    }
                }
                EXPECT_EQ(block_maxima(blocks)(a, b), largest);
                EXPECT_EQ(block_minima(blocks)(a, b), smallest);
                EXPECT_EQ(block_squares(blocks)(a, b), squares);
                EXPECT_EQ(blocks.sums(a, b), sum);
                EXPECT_EQ(blocks.squares(a, b), squares);
                EXPECT_EQ(blocks.counts(a, b), count);
                const double mean = sum / count;
                EXPECT_FLOAT_EQ(block_deviations(blocks)(a, b), std::sqrt(squares / count - mean * mean));
            }
        }
    }
}

TEST(BlockDensity, OnePartitionForBothSidesCountsEveryCellAsStored) {
    const tsmat data = matrix_of({{0, 1, 0}, {1, 0, 2}, {0, 4, 0}});
    EXPECT_EQ(MaxClassNumber(tivec{2, 3, 1}), 3);
    EXPECT_EQ(MaxClassNumber(tivec{0, -1}), 0);
    const tsmat table = PartitionDensityTable(data, tivec{2, 3, 1}, false);
    // Node 1 is in class 2, node 2 in class 3 and node 3 in class 1, so each off-diagonal block holds one cell.
    EXPECT_TRUE(has_cells(table, {{NA, 0, 4}, {0, NA, 1}, {2, 1, NA}}));
    EXPECT_TRUE(!PartitionDensityTable(data, tivec{0, 0, 0}, false).hasval());
    // A missing cell is summed as its code: callers replace such cells first.
    tsmat with_missing = data;
    with_missing(1, 2) = static_cast<float>(missing);
    EXPECT_GT(PartitionDensityTable(with_missing, tivec{1, 1, 1}, false)(1, 1), 1e37);
}

TEST(BlockImage, CorrelatesTheCellsWithTheirBlockValues) {
    const tsmat data = matrix_of({{0, 1, 0}, {1, 0, 1}, {0, 1, 0}});
    const tivec classes{1, 1, 2};
    const tsmat density = BlockDensityTable(data, classes, classes, 2, 2, false);
    // The six off-diagonal cells against the means of their blocks, correlated the textbook way.
    std::vector<double> x, y;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (i == j) continue;
            x.push_back(data(i, j));
            y.push_back(density(classes[i], classes[j]));
        }
    }
    const auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        sxy += (x[k] - mean(x)) * (y[k] - mean(y));
        sxx += (x[k] - mean(x)) * (x[k] - mean(x));
        syy += (y[k] - mean(y)) * (y[k] - mean(y));
    }
    EXPECT_FLOAT_EQ(BlockImageRSquare(data, density, classes, classes, false), sxy * sxy / (sxx * syy));
    const float from_sums = BlockSumsImageCorrelation(block_sums(data, classes, classes, 2, 2), density);
    EXPECT_FLOAT_EQ(from_sums * from_sums, sxy * sxy / (sxx * syy));

    // Constant data have no correlation; the rule says what that gives.
    const tsmat flat = matrix_of({{1, 1}, {1, 1}});
    const tsmat flat_density = BlockDensityTable(flat, tivec{1, 2}, tivec{1, 2}, 2, 2, true);
    EXPECT_TRUE(is_missing(BlockImageRSquare(flat, flat_density, tivec{1, 2}, tivec{1, 2}, true)));
    EXPECT_EQ(BlockImageCorrelation(flat, flat_density, tivec{1, 2}, tivec{1, 2}, {true, 0}), 0);
    EXPECT_EQ(BlockSumsImageCorrelation(block_sums(flat, tivec{1, 2}, tivec{1, 2}, 2, 2, {true}), flat_density, 0), 0);

    // An empty block of missing drops its cells; one of 0 keeps them. Here the image leaves out the diagonal, which
    // empties the block of the lone node 1, and the correlation takes it in.
    const tsmat lone = matrix_of({{5, 2, 1}, {3, 0, 0}, {1, 0, 0}});
    const tivec split{1, 2, 2};
    const tsmat image = BlockDensityTable(lone, split, split, 2, 2, false);
    ASSERT_TRUE(is_missing(image(1, 1)));
    tsmat zero_image = image;
    zero_image(1, 1) = 0;
    EXPECT_NE(BlockImageCorrelation(lone, image, split, split, {true}),
              BlockImageCorrelation(lone, zero_image, split, split, {true}));
    EXPECT_EQ(BlockImageCorrelation(lone, image, split, split, {false}),
              BlockImageCorrelation(lone, zero_image, split, split, {false}));
}

}  // namespace
}  // namespace kovalt::test

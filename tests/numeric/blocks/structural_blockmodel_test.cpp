#include "numeric/blocks/structural_blockmodel.h"

#include <random>

#include "numeric/partition_search/polish.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// The errors of a blockmodel by their definition: each block's cells off the diagonal, missing ones left out, and
/// the smaller of its ties and its empty cells.
long long errors_by_definition(const tsmat& x, const tivec& p, int k) {
    std::vector<long long> ties(k * k), cells(k * k);
    for (int i = 1; i <= x.nr(); ++i) {
        for (int j = 1; j <= x.nr(); ++j) {
            if (i == j || is_missing(x(i, j))) continue;
            const int block = (p[i] - 1) * k + p[j] - 1;
            ++cells[block];
            ties[block] += x(i, j) > 0;
        }
    }
    long long sum = 0;
    for (int b = 0; b < k * k; ++b) sum += std::min(ties[b], cells[b] - ties[b]);
    return sum;
}

TEST(StructuralErrors, EveryPriceAndMoveAgreesWithTheDefinition) {
    std::mt19937 random(5);
    for (const int k : {2, 3, 5}) {
        tsmat x = random_network(17, 0.3, Ties::directed, 11 + k);
        x(3, 4) = x(9, 2) = x(2, 9) = static_cast<float>(missing);
        tivec p(17);
        for (int& c : p) c = static_cast<int>(random() % k) + 1;
        StructuralErrorFit fit(x, k);
        int stop = 0;
        EXPECT_EQ(fit(p, stop), errors_by_definition(x, p, k));
        for (int step = 0; step < 40; ++step) {
            const int node = static_cast<int>(random() % 17) + 1;
            const int to = static_cast<int>(random() % k) + 1;
            tivec moved = p;
            moved[node] = to;
            ASSERT_EQ(fit.move_fit(p, node, to, stop), errors_by_definition(x, moved, k)) << k << " " << step;
            const int from = p[node];
            p = moved;
            fit.moved(p, node, from);
            ASSERT_EQ(fit.current(), errors_by_definition(x, p, k));
        }
    }
}

TEST(StructuralErrors, MissingCellsAndTheDiagonalAreNoCells) {
    // Nodes 1 and 2 tie both ways; a missing cell and a self-tie in block 2 count for nothing.
    const tsmat x = matrix_of({{1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, NA}, {0, 0, 0, 0}});
    StructuralErrorFit fit(x, 2);
    int stop = 0;
    EXPECT_EQ(fit(tivec{1, 1, 2, 2}, stop), 0);
    EXPECT_TRUE(has_cells(fit.cells(), {{2, 4}, {4, 1}}));
    EXPECT_TRUE(has_cells(fit.density_image(), {{1, 0}, {0, 0}}));
    // Node 1 alone: its one tie out and one tie in are each an error.
    EXPECT_EQ(fit(tivec{1, 2, 2, 2}, stop), 2);
}

TEST(StructuralErrors, PairSwapsReachAPerfectModel) {
    // Two cliques of three, their members dealt out wrongly.
    const tsmat x = network(6, {{1, 2}, {1, 3}, {2, 3}, {4, 5}, {4, 6}, {5, 6}});
    StructuralErrorFit fit(x, 2);
    tivec p{1, 2, 1, 2, 1, 2};
    EXPECT_EQ(PairSwapImprovement(p, 10, fit), 0);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_EQ(p[2], p[3]);
    EXPECT_EQ(p[4], p[5]);
    EXPECT_NE(p[1], p[4]);
}

TEST(StructuralDistances, SumSquaredProfileDifferencesWithoutMissingTerms) {
    const tsmat x = matrix_of({{5, 1, 0}, {0, 7, 1}, {NA, 1, 0}});
    // Pair (1, 2) without the diagonal: only node 3, out (0 - 1)^2 and in (missing - 1)^2, left out.
    EXPECT_TRUE(has_cells(structural_distances(x, false), {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}));
    // With it, m = 1 and m = 2 join in: out (5-0)^2 + (1-7)^2, in (5-1)^2 + (0-7)^2.
    EXPECT_EQ(structural_distances(x, true)(1, 2), 1 + 25 + 36 + 16 + 49);
}

TEST(BlockMeans, CorrelateTheCellsWithTheirBlockMeans) {
    // A perfect image gives 1; a constant matrix has no correlation, which counts as 0.
    const tsmat x = matrix_of({{0, 4, 1, 1}, {4, 0, 1, 1}, {1, 1, 0, 2}, {1, 1, 2, 0}});
    EXPECT_FLOAT_EQ(BlockMeanCorrelation(x, tivec{1, 1, 2, 2}, 2, false), 1);
    EXPECT_EQ(BlockMeanCorrelation(tsmat(4, 4, 3), tivec{1, 1, 2, 2}, 2, false), 0);
    int stop = 0;
    EXPECT_FLOAT_EQ(BlockMeanFit(x, 2, false)(tivec{1, 1, 2, 2}, stop), 1);
}

}  // namespace
}  // namespace kovalt::test

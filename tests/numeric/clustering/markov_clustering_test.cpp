#include "numeric/clustering/markov_clustering.h"

#include <gtest/gtest.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(MarkovClustering, ClustersDoNotDependOnTheOrderOfTheNodes) {
    const tsmat m = random_network(24, 0.2, Ties::undirected, 5);
    // Node i of the permuted network is node order[i] of the original.
    tivec order(24);
    for (int i = 1; i <= 24; ++i) order[i] = (i * 7) % 24 + 1;
    tsmat permuted(24, 24);
    for (int i = 1; i <= 24; ++i) {
        for (int j = 1; j <= 24; ++j) permuted(i, j) = m(order[i], order[j]);
    }
    const MarkovResult original = markov_clustering(m), shuffled = markov_clustering(permuted);
    ASSERT_TRUE(original.converged);
    EXPECT_EQ(original.iterations, shuffled.iterations);
    for (int a = 1; a <= 24; ++a) {
        for (int b = 1; b <= 24; ++b) {
            const bool together = original.clusters[order[a]] == original.clusters[order[b]];
            EXPECT_EQ(shuffled.clusters[a] == shuffled.clusters[b], together) << a << ", " << b;
        }
    }
}

TEST(MarkovClustering, TrianglesSettleOnAnAttractorAndTheLimitStopsTheLoop) {
    tsmat m = network(7, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}});
    // A missing cell counts as no flow at all.
    m(3, 7) = static_cast<float>(NA);
    const MarkovResult settled = markov_clustering(m);
    EXPECT_TRUE(settled.converged);
    EXPECT_EQ(settled.clusters[1], settled.clusters[3]);
    EXPECT_EQ(settled.clusters[4], settled.clusters[6]);
    EXPECT_NE(settled.clusters[1], settled.clusters[4]);
    // The isolate keeps its mass on its own diagonal.
    EXPECT_EQ(settled.clusters[7], 7);
    // A path spreads its flow unevenly, which one round does not settle.
    const MarkovResult stopped = markov_clustering(network(4, {{1, 2}, {2, 3}, {3, 4}}), {.max_iterations = 1});
    EXPECT_FALSE(stopped.converged);
    EXPECT_EQ(stopped.iterations, 1);
}

// Rows of negative ties sum below 0, so they stay as they are, and their first product leaves the single range.
TEST(MarkovClustering, FlowsBeyondTheSingleRangeAreNoNumbersLost) {
    for (const float tie : {-1e30f, -3e36f, -3e38f}) {
        SCOPED_TRACE(tie);
        tsmat m = network(4, {{1, 2}, {2, 3}, {1, 3}});
        for (float& x : m.cells()) x *= tie;
        const MarkovResult result = markov_clustering(m);
        for (int i = 1; i <= 4; ++i) {
            double sum = 0;
            for (int j = 1; j <= 4; ++j) sum += result.flow(i, j);
            EXPECT_NEAR(sum, 1, 1e-5) << "row " << i;
        }
        EXPECT_EQ(result.clusters[1], result.clusters[3]);
        EXPECT_EQ(result.clusters[4], 4);
        // A pair keeps a negative flow after its first product, whose root is no number, which ends no run as
        // converged: the next product drops it.
        tsmat pair = network(2, {{1, 2}});
        for (float& x : pair.cells()) x *= tie;
        const MarkovResult rooted = markov_clustering(pair, {.inflation = 1.5, .max_iterations = 5});
        EXPECT_EQ(rooted.iterations, 2);
        EXPECT_FALSE(std::ranges::any_of(rooted.flow.cells(), [](float x) { return std::isnan(x); }));
    }
}

}  // namespace
}  // namespace kovalt::test

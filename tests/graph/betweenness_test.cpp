/*
 * Checks betweenness scores against a direct sum over node pairs. For a random network, directed
 * and undirected, the fixture holds the matrix, its graph and the shortest-walk counts; a variant
 * is then described by the weight that its sum gives to each pair's geodesic share. Small stars,
 * paths and a diamond with hand-worked scores cover the arc scores, the percentage table, the
 * single-node function and the charge for unreached nodes.
 */
#include "graph/betweenness.h"

#include <cmath>

#include "core/node_list_conversion.h"
#include "core/node_list_editing.h"
#include "graph/geodesics.h"
#include "platform/error.h"
#include "support/node_lists.h"
#include "support/walk_counts.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class Betweenness : public testing::TestWithParam<Ties> {
protected:
    static constexpr int n = 24;

    static tsmat network_with_a_loop() {
        tsmat m = random_network(n, 0.11, GetParam(), 5);
        m(3, 3) = 1;
        return m;
    }

    /// Compares with the sum over all pairs of weight(s, v, t) times the share of their geodesics through v.
    template <class Score, class Weight>
    void expect_scores(const tvec<Score>& scores, Weight weight) const {
        ASSERT_EQ(scores.n(), n);
        for (int v = 1; v <= n; ++v) {
            double expected = 0;
            for (int s = 1; s <= n; ++s) {
                for (int t = 1; t <= n; ++t) expected += walks.share(s, v, t) * weight(s, v, t);
            }
            EXPECT_NEAR(scores[v], expected, 1e-5 * (1 + std::abs(expected))) << "node " << v;
        }
    }

    // The order of these members matters: graph and walks are built from m, so m must be declared
    // first.
    const tsmat m = network_with_a_loop();
    const Graph graph{m};
    const ShortestWalks walks{m};
};

TEST_P(Betweenness, EveryVariantFollowsItsDefinition) {
    const timat& d = walks.distance;
    expect_scores(AdjacencyBetweenness(graph), [](int, int, int) { return 1; });
    expect_scores(NodeListBetweenness(graph, {.halve = true}), [](int, int, int) { return 0.5; });
    // Both options together give 1/506 for each ordered pair of the 23 other nodes, not half of
    // it: halving leaves a normalized score alone.
    expect_scores(NodeListBetweenness(graph, {true, true}), [](int, int, int) { return 1.0 / (23 * 22); });
    expect_scores(KStepBetweenness(graph, 3), [&](int s, int, int t) { return d(s, t) <= 3; });
    expect_scores(WeightedGeodesicBetweenness(graph, 0.5),
                  [&](int s, int, int t) { return std::pow(0.5, d(s, t) - 1); });
    expect_scores(ProximalBetweennessScores(graph), [&](int s, int v, int) { return d(s, v) == 1; });

    tsvec attribute;
    // Nodes 1 to 5 get 0, 1, 2, 3 and -1, and so on in turn, so products of zero and below zero
    // occur; the geometric mean below takes those as they are, without a root.
    for (int node = 1; node <= n; ++node) attribute.append(static_cast<float>(node % 5 - 1));
    const auto product = [&](int s, int, int t) { return attribute[s] * attribute[t]; };
    expect_scores(BetweennessWeightedByAttribute(graph, attribute, PairWeighting::product), product);
    expect_scores(
        BetweennessWeightedByAttribute(graph, attribute, PairWeighting::geometric_mean),
        [&](int s, int v, int t) { return product(s, v, t) > 0 ? std::sqrt(product(s, v, t)) : product(s, v, t); });
}

TEST_P(Betweenness, TheCubeHoldsTheShareOfEachPair) {
    const tsmat3 cube = BuildGeodesicCube(nodelist_of(m));
    for (int v = 1; v <= n; ++v) {
        for (int s = 1; s <= n; ++s) {
            for (int t = 1; t <= n; ++t) ASSERT_NEAR(cube(v, s, t), walks.share(s, v, t), 1e-6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Betweenness, testing::Values(Ties::directed, Ties::undirected));

TEST(ArcBetweenness, SplitsEachPairAmongItsGeodesics) {
    // Node 1 reaches 4 by way of 2 or of 3, half a share each. Arc 1 to 2 thus gets 1 for the pair
    // 1-2 and 1/2 each for 1-4 and 1-5, in all 2.
    const NodeAndArcScores scores = NodeAndEdgeBetweenness(list_of({{2, 3}, {4}, {4}, {5}, {}}));
    EXPECT_THAT(scores.nodes, ElementsAre(0, 1, 1, 3, 0));
    EXPECT_TRUE(
        has_cells(scores.arcs, {{0, 2, 2, 0, 0}, {0, 0, 0, 3, 0}, {0, 0, 0, 3, 0}, {0, 0, 0, 0, 4}, {0, 0, 0, 0, 0}}));
}

TEST(BetweennessTable, HalvesOnlyTheRawScoreAndNeedsThreeNodes) {
    // The centre's raw 2, one for each direction between the leaves, is halved to 1, while the
    // percentage stays 2 / (2 * 1) = 100.
    EXPECT_TRUE(has_cells(NodeBetweennessTable(AdjacencyBetweenness(makestar(3)), true), {{1, 100}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(has_cells(NodeBetweennessTable({0, 1, 0}, false), {{0, 0}, {1, 50}, {0, 0}}));
    EXPECT_TRUE(has_cells(NodeBetweennessTable({0, 0}, true), {{0, NA}, {0, NA}}));
    EXPECT_THAT(NodeListBetweenness(makestar(2), {.normalize = true}), ElementsAre(0, 0));
    EXPECT_TRUE(NodeListBetweenness(Graph()).isempty());
}

TEST(BetweennessOfOneNode, IsItsScoreAmongAll) {
    EXPECT_EQ(getbetweennessof(makestar(4), 1, {.halve = true}), 3);
    EXPECT_EQ(getbetweennessof(directed_path(3), 2, {.normalize = true}), 0.5);
    EXPECT_EQ(getbetweennessof(directed_path(3), 3), 0);
    EXPECT_THROW(getbetweennessof(directed_path(3), 4), Error);
}

TEST_P(Betweenness, OfOneNodeIsTheSameSingleAsAmongAllWithAnArcAddedOrRemoved) {
    const Graph graph(network_with_a_loop());
    const tsvec all = NodeListBetweenness(graph);
    for (int ego = 1; ego <= n; ++ego) EXPECT_EQ(getbetweennessof(graph, ego), all[ego]) << ego;

    const int from = 2, to = graph.getalters(from).front();
    const Graph fewer = graph.without_arc(from, to), restored = fewer.with_arc(from, to);
    EXPECT_EQ(fewer.countarcs() + 1, graph.countarcs());
    // The arc taken out was the first in its node's list and returns as the last.
    EXPECT_EQ(restored.getalters(from).back(), to);
    const tsvec without = NodeListBetweenness(fewer);
    for (int ego = 1; ego <= n; ++ego) EXPECT_EQ(getbetweennessof(fewer, ego), without[ego]) << ego;
}

TEST(BetweennessAndCloseness, ChargesForUnreachedNodes) {
    const auto [between, sum, reciprocal] = BetweennessAndClosenessNodeList(directed_path(3), 10);
    EXPECT_THAT(between, ElementsAre(0, 1, 0));
    // Node 2 reaches 3 at distance 1 and is charged 10 for node 1, giving 11; in the reciprocal
    // sums an unreached node adds 0.
    EXPECT_THAT(sum, ElementsAre(3, 11, 20));
    EXPECT_THAT(reciprocal, ElementsAre(1.5, 1, 0));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks maximum flows against smallest cuts for random networks, and then on small networks where
 * flow must be rerouted, a node is left out or the total outgrows an int.
 */
#include "graph/maximum_flow.h"

#include "support/minimum_cuts.h"

namespace kovalt::test {
namespace {

Rows smallest_cuts(const timat& m, int diagonal, int removed = 0) {
    tdmat cuts(m.nr(), m.nr());
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nr(); ++j) cuts(i, j) = i == j ? diagonal : smallest_cut(m, i, j, removed);
    }
    return rows_of(cuts);
}

TEST(MaximumFlow, EqualsTheSmallestCutBetweenAllPairs) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const timat directed = random_capacities(Ties::directed, seed);
        FlowNetwork arcs(directed);
        EXPECT_TRUE(has_cells(MaxFlowAllPairs(arcs), smallest_cuts(directed, 0))) << seed;

        const timat undirected = random_capacities(Ties::undirected, seed);
        FlowNetwork edges(undirected);
        const int removed = static_cast<int>(seed % 8);
        EXPECT_TRUE(has_cells(EdgeConnectivityMatrix(edges, removed), smallest_cuts(undirected, 7, removed))) << seed;
    }
}

TEST(MaximumFlow, TakesBackTheShortestPathWhenItBlocksTwoOthers) {
    const tsmat m =
        network(8, {{1, 2}, {2, 3}, {3, 4}, {2, 5}, {5, 6}, {6, 4}, {1, 7}, {7, 8}, {8, 3}}, Ties::directed);
    FlowNetwork pipes(matrix_of<timat>(rows_of(m)));
    // Once 1-2-3-4 is filled, the way 1-7-8-3 can go on only by taking back the unit on 2-3 and
    // sending it through 5 and 6.
    EXPECT_EQ(pipes.PairMaximumFlow(1, 4), 2);
    EXPECT_TRUE(pipes.carries_flow(5));
    // Without node 8 one unit remains. Node 7 can still be reached from 1 but leads nowhere, while
    // the tie 1-2 is full and cuts off node 2.
    EXPECT_EQ(pipes.PairMaximumFlow(1, 4, 8), 1);
    EXPECT_FALSE(pipes.carries_flow(7));
    EXPECT_TRUE(pipes.on_source_side(7));
    EXPECT_FALSE(pipes.on_source_side(2));
}

TEST(MaximumFlow, MayPassTheRangeOfItsCapacities) {
    // The direct arc and the way through node 2 carry 2,000,000,000 each, and the sum passes
    // 2,147,483,647.
    FlowNetwork pipes(timat(3, 3, 2'000'000'000));
    EXPECT_EQ(pipes.PairMaximumFlow(1, 3), 4'000'000'000);
}

}  // namespace
}  // namespace kovalt::test

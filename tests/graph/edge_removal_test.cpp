/*
 * Checks the repeated removal of the highest-scoring arcs. Each call to step() takes out one round
 * of top arcs and brings scores, arc count and components up to date, until it returns false. One
 * test rebuilds the remaining network after every round and compares scores, the other follows a
 * small network to its end.
 */
#include "graph/edge_removal.h"

#include <gtest/gtest.h>

#include "core/node_list_conversion.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// The arcs that still carry a score.
tnodelist scored_arcs(const tdmat& scores) {
    tnodelist left(scores.nr(), scores.nc());
    for (int i = 1; i <= scores.nr(); ++i) {
        for (int j = 1; j <= scores.nc(); ++j) {
            // An arc still in place is itself the shortest path between its ends, so it scores
            // above 0; a score of 0 means no arc.
            if (scores(i, j) > 0) left.addarc(i, j);
        }
    }
    return left;
}

TEST(EdgeRemoval, ScoresAfterEachRoundAreThoseOfAFreshSearchFromEveryNode) {
    for (const auto& [rule, ties] : {std::pair{TopArcs::equal_at_four_decimals, Ties::undirected},
                                     std::pair{TopArcs::near_highest, Ties::directed}}) {
        EdgeRemoval removal(nodelist_of(random_network(40, 0.08, ties, 7)), rule);
        int rounds = 0;
        while (removal.step()) {
            ++rounds;
            const tdmat& kept = removal.scores();
            // Scores are ready on construction, before any step.
            const EdgeRemoval fresh(scored_arcs(kept), rule);
            ASSERT_EQ(fresh.arcs_left(), removal.arcs_left()) << rounds;
            for (int i = 1; i <= kept.nr(); ++i) {
                // Compared exactly, so updated scores may not drift from fresh ones even by
                // rounding.
                for (int j = 1; j <= kept.nc(); ++j) ASSERT_EQ(kept(i, j), fresh.scores()(i, j)) << rounds;
            }
        }
        // Guards against a run that ends too early to test the updates.
        EXPECT_GT(rounds, 3);
        EXPECT_EQ(removal.arcs_left(), 0);
    }
}

TEST(EdgeRemoval, EdgesEqualAtFourDecimalsGoTogether) {
    // Two triangles and the bridge 3 - 4: the bridge first, then all six triangle edges, which score 1 each.
    EdgeRemoval removal(nodelist_of(network(6, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}, {3, 4}})),
                        TopArcs::equal_at_four_decimals);
    ASSERT_TRUE(removal.step());
    // The pairs across the bridge: 3 x 3 in each direction.
    EXPECT_EQ(removal.top_score(), 9);
    EXPECT_EQ(removal.components().count, 2);
    ASSERT_TRUE(removal.step());
    // top_score() belongs to the arcs just removed, while components() describes the network left
    // afterwards: six isolates.
    EXPECT_EQ(removal.top_score(), 1);
    EXPECT_EQ(removal.components().count, 6);
    EXPECT_FALSE(removal.step());
}

}  // namespace
}  // namespace kovalt::test

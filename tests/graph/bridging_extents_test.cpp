/*
 * Checks, for each arc, the length of the shortest way from its start to its end once the arc
 * itself is gone. Hand-worked networks fix what is written for an arc with no such way, what fills
 * cells without an arc, and how loops and missing cells count; random networks compare the extents
 * with distances recomputed after clearing one cell. Most cases go through one helper that turns a
 * matrix and the options into a call.
 */
#include "graph/bridging_extents.h"

#include "graph/distances.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

constexpr auto zeros = NonAdjacentFill::zeros;
constexpr auto geodesics = NonAdjacentFill::geodesic_distance;
constexpr auto missing_fill = NonAdjacentFill::missing;

BridgingExtents extents_of(const tsmat& m, NonAdjacentFill fill, DisconnectedArc disconnected, bool loops = false) {
    return bridging_extents(Graph(m), {.fill = fill, .disconnected = disconnected, .examine_loops = loops});
}

/// A triangle 1-2-3 with a bridge 3-4.
const tsmat triangle_and_bridge = network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}});

TEST(BridgingExtents, TheFillAndTheDisconnectedValue) {
    struct Case {
        NonAdjacentFill fill;
        DisconnectedArc disconnected;
        Rows expected;
    };
    // In the triangle each arc has a detour of 2. Taking out 3 to 4 leaves none, so that arc gets
    // the node count 4, a missing value, or 2 + 1 = 3.
    const Case cases[] = {
        {zeros, DisconnectedArc::node_count, {{0, 2, 2, 0}, {2, 0, 2, 0}, {2, 2, 0, 4}, {0, 0, 4, 0}}},
        {missing_fill, DisconnectedArc::missing, {{NA, 2, 2, NA}, {2, NA, 2, NA}, {2, 2, NA, NA}, {NA, NA, NA, NA}}},
        {geodesics, DisconnectedArc::missing, {{0, 2, 2, 2}, {2, 0, 2, 2}, {2, 2, 0, NA}, {2, 2, NA, 0}}},
        // One more than the largest distance: the fill values for no path take no part.
        {missing_fill,
         DisconnectedArc::max_observed_plus_one,
         {{NA, 2, 2, NA}, {2, NA, 2, NA}, {2, 2, NA, 3}, {NA, NA, 3, NA}}},
    };
    for (const Case& c : cases) {
        const BridgingExtents result = extents_of(triangle_and_bridge, c.fill, c.disconnected);
        EXPECT_TRUE(has_cells(result.extents, c.expected));
        // Each of the four undirected ties counts as two arcs.
        EXPECT_EQ(result.arcs, 8);
    }
}

TEST(BridgingExtents, MaxObservedPlusOne) {
    // A 4-cycle 1-2-3-4 with the bridge 4-5, and a triangle 6-7-8: extents 3 and 2 are observed, so the bridge gets 4.
    const tsmat m = network(9, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {4, 5}, {6, 7}, {7, 8}, {8, 6}});
    const tsmat extents = extents_of(m, geodesics, DisconnectedArc::max_observed_plus_one).extents;
    EXPECT_EQ(extents(1, 2), 3);
    EXPECT_EQ(extents(6, 8), 2);
    EXPECT_EQ(extents(4, 5), 4);
    EXPECT_EQ(extents(5, 4), 4);
    EXPECT_EQ(extents(1, 9), 9);  // the geodesic fill's code for no path
    // Without any distance the bridges stay missing; the zeros of the fill are no distances.
    EXPECT_TRUE(
        has_cells(extents_of(network(2, {{1, 2}}), missing_fill, DisconnectedArc::max_observed_plus_one).extents,
                  {{NA, NA}, {NA, NA}}));
    EXPECT_TRUE(has_cells(extents_of(network(3, {{1, 2}}), zeros, DisconnectedArc::max_observed_plus_one).extents,
                          {{0, NA, 0}, {NA, 0, 0}, {0, 0, 0}}));
}

TEST(BridgingExtents, DirectedLoopsAndMissingCells) {
    // 1 -> 2 -> 3 -> 1 and 1 -> 3; a loop on 2; a missing cell 3 -> 2 that would otherwise lead back.
    const tsmat m = matrix_of({{0, 1, 1}, {0, 1, 1}, {1, NA, 0}});
    // Without 1 to 2, node 1 still reaches 3, but the missing cell gives no way on to 2, so the
    // extent is the node count 3. Arc 1 to 3 has the detour through 2, hence 2.
    EXPECT_TRUE(
        has_cells(extents_of(m, zeros, DisconnectedArc::node_count).extents, {{0, 3, 2}, {0, 0, 3}, {3, 0, 0}}));
    EXPECT_EQ(extents_of(m, zeros, DisconnectedArc::node_count).arcs, 4);
    // Examining loops turns cell (2, 2) from a filled cell into an arc with extent 0, and raises
    // the count of arcs from 4 to 5.
    EXPECT_TRUE(has_cells(extents_of(m, missing_fill, DisconnectedArc::node_count, true).extents,
                          {{NA, 3, 2}, {NA, 0, 3}, {3, NA, NA}}));
    EXPECT_EQ(extents_of(m, missing_fill, DisconnectedArc::node_count, true).arcs, 5);
}

TEST(BridgingExtents, AgreeWithTheDistancesOfTheNetworkWithoutEachArc) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const int n = 4 + static_cast<int>(seed);
        const tsmat m = random_network(n, 0.25, seed % 2 ? Ties::directed : Ties::undirected, seed);
        const tsmat extents = extents_of(m, missing_fill, DisconnectedArc::node_count).extents;
        for (int p = 1; p <= n; ++p) {
            for (int q = 1; q <= n; ++q) {
                if (p == q || m(p, q) == 0) {
                    EXPECT_EQ(extents(p, q), static_cast<float>(missing));
                    continue;
                }
                tsmat without = m;
                // Only the cell p to q is cleared; in an undirected network q to p stays, as the
                // two directions are arcs of their own.
                without(p, q) = 0;
                // Where no way is left, both sides must give n: the extent by the option
                // node_count, the distance by its own code for no path.
                EXPECT_EQ(extents(p, q), getdistances(Graph(without)).d(p, q)) << seed << ": " << p << " -> " << q;
            }
        }
    }
}

TEST(BridgingExtents, ReportsEachNodeInTurn) {
    std::vector<int> nodes;
    (void)bridging_extents(Graph(triangle_and_bridge), {}, [&](int node) { nodes.push_back(node); });
    EXPECT_EQ(nodes, (std::vector{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kovalt::test

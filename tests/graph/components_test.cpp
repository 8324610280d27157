/*
 * Checks component labels, connectedness and member lists on small hand-worked lists, on a random
 * network and on a very long path. The random case takes its expected answer from walk distances,
 * independently of the component search.
 */
#include "graph/components.h"

#include "graph/distances.h"
#include "support/node_lists.h"
#include "support/walk_counts.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(Components, AreNumberedByTheirKindOfConnection) {
    const Graph graph = list_of({{2}, {4}, {1}, {2}, {5}});
    EXPECT_THAT(getcomponents(graph, Connection::weak).label, ElementsAre(1, 1, 1, 1, 2));
    // The search from 1 labels 2 and 4 on its way; 3 points to 1 but is not reached from it, so it
    // starts a component of its own.
    EXPECT_THAT(getcomponents(graph, Connection::outward).label, ElementsAre(1, 1, 2, 1, 3));
    // A strong component is numbered after those it leads to: 2 and 4 come first, then 1, then 3,
    // which sends to 1.
    EXPECT_THAT(getcomponents(graph, Connection::strong).label, ElementsAre(2, 1, 3, 1, 4));
    EXPECT_FALSE(isconnected(tnodelist(3, 3), Connection::outward));
    EXPECT_EQ(getcomponents(Graph(), Connection::strong).count, 0);
    // Members are listed depth first: 4 and its alter 5 come before 3, the second alter of 1.
    EXPECT_EQ(lists_of(ComponentMemberLists(list_of({{4, 3}, {}, {}, {5}, {}}))), (Lists{{1, 4, 5, 3}, {2}}));
}

TEST(Components, StrongOnesAreTheMutuallyReachableNodes) {
    const tsmat m = random_network(60, 0.028, Ties::directed, 3);
    const timat distance = ShortestWalks(m).distance;
    const tivec label = getcomponents(Graph(m), Connection::strong).label;
    for (int i = 1; i <= m.nr(); ++i) {
        // A distance of -1 means unreachable, and a node is at distance 0 from itself, so the
        // diagonal holds too.
        for (int j = 1; j <= m.nr(); ++j) ASSERT_EQ(label[i] == label[j], distance(i, j) >= 0 && distance(j, i) >= 0);
    }
}

// A search that called itself once per node would go 100,000 calls deep here. The arc added at the
// end closes the path into a cycle, turning n strong components into one.
TEST(Components, AVeryLongPathNeedsNoDeepStack) {
    constexpr int n = 100'000;
    tnodelist path = directed_path(n);
    EXPECT_TRUE(isconnected(path, Connection::weak));
    EXPECT_EQ(getcomponents(path, Connection::strong).count, n);
    EXPECT_EQ(getdistance(path, 1, n), n - 1);
    path.addarc(n, 1);
    EXPECT_TRUE(isconnected(path, Connection::strong));
}

}  // namespace
}  // namespace kovalt::test

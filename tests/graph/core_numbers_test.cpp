#include "graph/core_numbers.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// The definition: at each level, remove until none is left every node that sends fewer arcs than the level to the
/// nodes still there; a node's core number is the last level that it survives.
tivec peeled(const tsmat& m) {
    const int n = m.nr();
    std::vector<bool> left(n + 1, true);
    tivec core(n);
    for (int k = 1, remaining = n; remaining > 0; ++k) {
        for (bool removed = true; removed;) {
            removed = false;
            for (int i = 1; i <= n; ++i) {
                int degree = 0;
                for (int j = 1; j <= n; ++j) degree += left[i] && left[j] && j != i && m(i, j) > 0;
                if (left[i] && degree < k) left[i] = false, removed = true, --remaining;
            }
        }
        for (int i = 1; i <= n; ++i) core[i] += left[i];
    }
    return core;
}

TEST(CoreNumbers, HandWorkedNetworks) {
    EXPECT_THAT(CoreNumbers(Graph(network(3, {{1, 2}, {2, 3}}))), ElementsAre(1, 1, 1));
    // A triangle with a pendant node and an isolate.
    EXPECT_THAT(CoreNumbers(Graph(network(5, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}))), ElementsAre(2, 2, 2, 1, 0));
    // A clique of four beside a cycle of five, joined by one tie: the cycle is a 2-core, the clique a 3-core.
    EXPECT_THAT(
        CoreNumbers(Graph(network(
            9, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 5}}))),
        ElementsAre(3, 3, 3, 3, 2, 2, 2, 2, 2));
    EXPECT_TRUE(CoreNumbers(Graph(tsmat())).isempty());
}

TEST(CoreNumbers, LoopsAndMissingCellsAreNoArcs) {
    EXPECT_THAT(CoreNumbers(Graph(matrix_of({{1, 1, NA}, {1, 1, 0}, {NA, 0, 1}}))), ElementsAre(1, 1, 0));
}

TEST(CoreNumbers, DirectedCoresCountTheArcsSent) {
    // 1 and 2 send to each other and to 3, which sends nothing: 3 falls at the first level, 1 and 2 at the second.
    EXPECT_THAT(CoreNumbers(Graph(matrix_of({{0, 1, 1}, {1, 0, 1}, {0, 0, 0}}))), ElementsAre(1, 1, 0));
}

TEST(CoreNumbers, AgreeWithPeelingOnRandomNetworks) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 5 + static_cast<int>(seed);
        for (const Ties ties : {Ties::undirected, Ties::directed}) {
            tsmat m = random_network(n, 0.1 + 0.02 * (seed % 10), ties, seed);
            m(1, 1) = 1;
            EXPECT_THAT(CoreNumbers(Graph(m)), ElementsAreArray(peeled(m)));
        }
    }
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks the centrality table on two small networks whose measures can be worked by hand. The
 * undirected star yields one column per measure, the directed path an out and an in column for all
 * but betweenness. Rows are nodes, so each expected row reads across the column names.
 */
#include "graph/centrality_measures.h"

#include "core/node_list_editing.h"
#include "support/matrices.h"
#include "support/node_lists.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(CentralityMeasures, OfAnUndirectedStar) {
    // With beta 1/2 the powers solve centre = 3 + 3 leaf / 2 and leaf = 1 + centre / 2.
    const tsmat table = CentralityMeasures(makestar(4), {.beta = 0.5});
    EXPECT_THAT(table.cdvn, ElementsAre("Degree", "BetaCent", "kStepReach", "Between", "Closeness"));
    // A leaf is one step from the centre and two from both other leaves, so its closeness is 1 + 2
    // + 2 = 5: a sum of distances, where lower is closer.
    EXPECT_TRUE(has_cells(table, {{3, 18, 3, 3, 3}, {1, 10, 3, 0, 5}, {1, 10, 3, 0, 5}, {1, 10, 3, 0, 5}}));
    EXPECT_THAT(CentralityMeasures(makestar(4), {.scaling = Scaling::normalized}).row(1),
                ElementsAre(3, testing::_, 3, 1, 1));
}

TEST(CentralityMeasures, OfADirectedPath) {
    const tsmat table = CentralityMeasures(directed_path(3), {.directed = true, .beta = 0.5});
    EXPECT_THAT(table.cdvn, ElementsAre("OutDegree", "InDegree", "OutBetaCent", "InBetaCent", "OutKStep", "InKStep",
                                        "Between", "Outclo", "Inclo"));
    // An unreached node adds a distance of 3: node 2 gets 1 + 3 = 4 outwards, and node 3 gets 3 +
    // 3 = 6.
    EXPECT_TRUE(
        has_cells(table, {{1, 0, 1.5, 0, 2, 0, 0, 3, 6}, {1, 1, 1, 1, 1, 1, 1, 4, 4}, {0, 1, 0, 1.5, 0, 2, 0, 6, 3}}));
    EXPECT_EQ(CentralityMeasures(tnodelist(), {.directed = true}).nc(), 9);
}

}  // namespace
}  // namespace kovalt::test

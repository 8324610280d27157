/*
 * Builds a directed path tie by tie and checks the distances found on it, with 3, the number of
 * nodes, standing for no path.
 */
#include "core/simple_node_list.h"

#include "graph/distances.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(SimpleNodeList, IsSearchedLikeAnyNodeList) {
    tsimplenodelist path;
    path.addtie(1, 2);
    path.setn(3);
    path.addtie(2, 3);
    // The repeated tie must change no distance.
    path.addtie(1, 2);
    EXPECT_THAT(getdistfrom(path, 1), ElementsAre(0, 1, 2));
    EXPECT_THAT(getdistfrom(path, 3), ElementsAre(3, 3, 0));
    const Distances<int> all = getdistances(Graph(path));
    EXPECT_TRUE(has_cells(all.d, {{0, 1, 2}, {3, 0, 1}, {3, 3, 0}}));
    EXPECT_EQ(all.unreachable, 3);
}

}  // namespace
}  // namespace kovalt::test

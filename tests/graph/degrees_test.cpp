/*
 * Checks whole-network measures and the treatment of directions against values worked by hand. One
 * four-node list serves density, centralization, reciprocity, closure and walk counts, so the
 * expected numbers can be checked against each other. The tiny networks at the end fix which
 * measures give zero and which give missing when there is nothing to divide by.
 */
#include "graph/degrees.h"

#include "core/node_list_editing.h"
#include "graph/reciprocity.h"
#include "graph/treatment.h"
#include "graph/two_paths.h"
#include "support/matrices.h"
#include "support/node_lists.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

TEST(WholeNetwork, MeasuresOfAHandWorkedNetwork) {
    // Node 3 has a loop, which is one of the seven arcs and counts in its indegree of 3.
    const tnodelist list = list_of({{2, 3, 4}, {1, 3}, {3, 4}, {}});
    EXPECT_THAT(getindegree(list), ElementsAre(1, 1, 3, 2));
    EXPECT_FLOAT_EQ(getdensity(list), 7.0f / 12);
    EXPECT_DOUBLE_EQ(offdiagonal_density(list), 7.0 / 12);
    // Outdegrees 3, 2, 2, 0 fall short of the largest by 0 + 1 + 1 + 3 = 5, over (n - 1) squared =
    // 9. Ignoring direction the degrees are 3, 2, 4, 2, which also fall short by 5, over (n - 1)(n
    // - 2) = 6.
    EXPECT_THAT(getdegcentralization(list), FieldsAre(5.0f / 6, 5.0f / 9, 5.0f / 9));
    EXPECT_EQ(getdegreeh(list), 2);
    // The arcs between 1 and 2 and the loop are the 3 reciprocated ones, the other 4 are not; the
    // last ratio is 3 / (3 + 2 x 4).
    EXPECT_THAT(getreciprocity(list), FieldsAre(3, 4, 3.0f / 7, 3.0f / 11));
    // 1-2-3, 1-3-4 and 2-1-3 are closed; 2-1-4 and 2-3-4 are not.
    EXPECT_EQ(countclosure(list), 0.6);
    // A cell is 1 where a two-path through a third node joins the pair, with or without a direct
    // arc: 2 reaches 4 this way but has no arc to it.
    EXPECT_TRUE(has_cells(getclosure(list), {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    // Walks may use the loop: node 3 has 3-3-3 and 3-3-4.
    EXPECT_THAT(CountOutWalks(list, 2), ElementsAre(4, 5, 2, 0));
    EXPECT_THAT(CountInWalks(list, 2), ElementsAre(1, 1, 5, 4));
}

TEST(TreatmentOfDirections, UndirectedTakesTheLargerValueAndAutoDetectionLooksForSymmetry) {
    const tsmat one_way = matrix_of({{0, 2}, {1, 0}});
    const tnodelist one_arc = list_of({{2}, {}});
    for (const Treatment treatment : {Treatment::directed, Treatment::auto_detect}) {
        // Fresh copies each time, because the treatment edits its argument in place.
        tsmat m = one_way;
        tnodelist list = one_arc;
        EXPECT_TRUE(apply_treatment(m, treatment));
        EXPECT_TRUE(apply_treatment(list, treatment));
        EXPECT_TRUE(has_cells(m, {{0, 2}, {1, 0}}));
        EXPECT_THAT(lists_of(list), ElementsAre(ElementsAre(2), IsEmpty()));
    }
    tsmat m = one_way;
    tnodelist list = one_arc;
    EXPECT_FALSE(apply_treatment(m, Treatment::undirected));
    EXPECT_FALSE(apply_treatment(list, Treatment::undirected));
    EXPECT_TRUE(has_cells(m, {{0, 2}, {2, 0}}));
    EXPECT_THAT(lists_of(list), ElementsAre(ElementsAre(2), ElementsAre(1)));
    // Relies on the calls above having made both symmetric; auto-detection now finds them
    // undirected.
    EXPECT_FALSE(apply_treatment(m, Treatment::auto_detect));
    EXPECT_FALSE(apply_treatment(list, Treatment::auto_detect));
}

TEST(WholeNetwork, TinyNetworksGiveZeroOrMissing) {
    for (const tnodelist& list : {tnodelist(), tnodelist(1, 1)}) {
        EXPECT_EQ(getdensity(list), 0);
        EXPECT_THAT(getdegcentralization(list), FieldsAre(0, 0, 0));
        EXPECT_TRUE(is_missing(offdiagonal_density(list)));
        EXPECT_TRUE(is_missing(getreciprocity(list).dyad));
        EXPECT_TRUE(is_missing(countclosure(list)));
    }
    // With two nodes (n - 1)(n - 2) is 0, so only the undirected figure is missing.
    EXPECT_THAT(getdegcentralization(makeoutstar(2)), FieldsAre(missing_as<float>, 1, 1));
}

}  // namespace
}  // namespace kovalt::test

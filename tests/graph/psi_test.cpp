/*
 * Checks the scores of a three-node path, in which the ends fall as the middle node rises, and the
 * two datasets that a call leaves behind.
 */
#include "graph/psi.h"

#include "support/datasets.h"
#include "support/node_lists.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

using Psi = Sandbox;

TEST_F(Psi, GainsFromPartnersWithoutAlternatives) {
    const tnodelist path = list_of({{2}, {1, 3}, {2}});
    EXPECT_THAT(PsiScores(path, 0.5, 0), ElementsAre(1, 1, 1));
    EXPECT_THAT(PsiScores(path, 0.5, 1), ElementsAre(0.5, 2, 0.5));
    EXPECT_THAT(PsiScores(path, 0.5, 2), ElementsAre(0.125, 2, 0.125));
    EXPECT_THAT(PsiScores(path, 0.5, 1, tsvec{0, 1, 4}), ElementsAre(0.5, 0.25, 0.5));
}

TEST_F(Psi, SavesTheTransposeAndTheAlternatives) {
    tnodelist list = list_of({{2}, {3}, {2}});
    list.rdvn = {"ann", "bob", "cy"};
    // The scores are dropped, as the call is made for the datasets it saves.
    PsiScores(list, 1, 1);
    // Turned round, the arcs 1-2 and 3-2 both start at node 2, so its row reads 1 0 1.
    EXPECT_TRUE(has_cells(read_dataset("tra"), {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("ALT"), {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(read_dataset("ALT").cdvn, list.rdvn);
}

}  // namespace
}  // namespace kovalt::test

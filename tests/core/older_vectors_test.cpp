/*
 * Checks vectors whose allocated room is separate from their length, ranking and standardizing
 * around missing values, the cleaning of labels, and the joining of two modes into one node list.
 */
#include "core/older_vectors.h"

#include "core/label_ops.h"
#include "core/node_list_conversion.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using OlderVectors = Sandbox;

TEST_F(OlderVectors, AllocDiscardsWhatAllocateKeeps) {
    sivector v{4, 5};
    v.allocate(3);
    EXPECT_THAT(v, ElementsAre(4, 5));
    alloc(v, 5);
    // The length stays 2 while the room grows to 5; only the old values are lost.
    EXPECT_THAT(v, ElementsAre(0, 0));
    EXPECT_EQ(v.getallocn(), 5);
}

TEST_F(OlderVectors, RanksAreDenseAndTolerant) {
    evector v{20, 10, 20 + 1e-8, -3};
    // 20 and 20 + 1e-8 share rank 1 and 10 gets 2, not 3, so the result is the number of distinct
    // ranks.
    EXPECT_EQ(rank(v, Order::descending), 3);
    EXPECT_THAT(v, ElementsAre(1, 2, 1, 3));
}

TEST_F(OlderVectors, MissingValuesNeitherWinNorMove) {
    svector v{missing, 1, 5, missing};
    EXPECT_EQ(largest(v), 3);
    // The second argument is the place where the search starts; from place 4 on only a missing
    // value is left, hence 0.
    EXPECT_EQ(smallest(v, 3), 3);
    EXPECT_EQ(largest(v, 4), 0);
    // Mean 3 and deviation 2 turn 1 into 100 - 15 and 5 into 100 + 15.
    EXPECT_TRUE(standardize(v, 100, 15));
    EXPECT_EQ(v, (svector{missing, 85, 115, missing}));
    svector flat{2, missing, 2};
    EXPECT_FALSE(standardize(flat, 7, 3));
    EXPECT_EQ(flat, (svector{7, missing, 7}));
}

TEST_F(OlderVectors, LabelsFromAFileAndNumericLabels) {
    write_bytes("labels.txt", "  1\r\n\r\n2\t0\n");
    lvector labels = readtextfile("labels.txt");
    removenumericlabels(labels);
    // Prefixed labels are no longer numeric, so a second pass changes nothing.
    removenumericlabels(labels);
    EXPECT_THAT(labels, ElementsAre("N1", "N20"));
    labels = {"1", "2"};
    // Labels that merely number the places carry no information and are dropped altogether.
    removenumericlabels(labels);
    EXPECT_FALSE(labels.hasval());
}

TEST(CommonLabels, FollowTheFirstListWithoutRepeats) {
    EXPECT_THAT(CommonLabels({{"c", "a", "b", "c"}, {"a", "b", "c"}, {"B", "a", "c"}}), ElementsAre("c", "a"));
}

TEST(Bipartite, ColumnsBecomeNodesAfterTheRows) {
    tsmat attendance = matrix_of({{0, 2}, {1, NA}});
    attendance.rdvn = {"Ann", "Bob"};
    attendance.cdvn = {"Fair", "Ball"};
    const tnodelist bipartite = TwoModeToBipartiteNodeList(attendance);
    // Column j becomes node 2 + j: Ann's 2 under Ball ties 1 with 4, and the missing cell makes no
    // tie.
    EXPECT_EQ(rows_of(bipartite), rows_of(network(4, {{1, 4}, {2, 3}})));
    EXPECT_THAT(bipartite.cdvn, ElementsAre("Ann", "Bob", "Fair", "Ball"));
}

}  // namespace
}  // namespace kovalt::test

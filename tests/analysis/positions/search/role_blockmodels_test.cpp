/*
 * Plays two blockmodel commands, SimpleRegularBlockmodel1Click and Optimization2Click, on networks
 * whose right partition is plain from their shape. Each test writes its datasets, plays a whole
 * script and then reads the log and the saved partition, which here is one row with a cell per
 * node. The seeds are fixed where a test looks at the partition found.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const Texts six = {"Ann", "Bea", "Cal", "Dan", "Eve", "Fay"};

using RoleBlockmodels = CommandTest;

TEST_F(RoleBlockmodels, TrophicLevelsFollowTheChain) {
    // Ann and Bea feed Cal and Dan, who feed Eve and Fay.
    write_dataset("web", network(6, {{1, 3}, {2, 4}, {3, 5}, {4, 6}}, Ties::directed), {six, six});
    // The two chains 1-3-5 and 2-4-6 run side by side, so three blocks pair their nodes by
    // position with a fit of 0.
    const Transcript t =
        play("command SimpleRegularBlockmodel1Click\nset InputFn = web\nset NoBlocks = 3\nset RandomSeed = 1\nok");
    EXPECT_THAT(t.log(), HasSubstr("TROPHIC LEVEL REGULAR BLOCKMODEL"));
    EXPECT_THAT(t.log(), HasSubstr("Fit: 0.000\n\nBlock Assignments:\n\n    1:  Ann Bea\n    2:  Cal Dan\n"
                                   "    3:  Eve Fay\n"));
    const tsmat levels = read_dataset("RBMPart");
    // The block numbers themselves are compared, not just who shares a block: the level rises
    // along the chain, from 1 for Ann and Bea to 3 for Eve and Fay.
    EXPECT_TRUE(has_cells(levels, {{1, 1, 2, 2, 3, 3}}));
    EXPECT_THAT(levels.cdvn, ElementsAreArray(six));
}

TEST_F(RoleBlockmodels, AutomorphicBlocksOfAStar) {
    // Node 1 touches the other five, so leaves 2 to 6 are interchangeable and only the centre
    // stands apart.
    write_dataset("star", network(6, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}), {six, six});
    const Transcript t = play("command Optimization2Click\nset InputFn = star\nset RandomSeed = 4\nok");
    EXPECT_THAT(t.log(), HasSubstr("Use geodesics?                          NO\n"));
    EXPECT_THAT(t.log(), HasSubstr("Fit: 0.000\n"));
    EXPECT_THAT(t.log(), HasSubstr("Blocked Adjacency Matrix"));
    EXPECT_THAT(t.log(), HasSubstr("Orbit-by-actor indicator matrix saved as dataset ABMSets"));
    EXPECT_THAT(t.log(), Not(HasSubstr("Number of blocks:")));
    const tsmat blocks = read_dataset("ABMPart");
    ASSERT_EQ(blocks.nr(), 1);
    // Leaf 2 is the yardstick for the other leaves; which number the leaves share is left open.
    for (int leaf = 3; leaf <= 6; ++leaf) EXPECT_EQ(blocks(1, leaf), blocks(1, 2));
    EXPECT_NE(blocks(1, 1), blocks(1, 2));
    EXPECT_EQ(read_dataset("ABMSets").title, "Automorphically Equivalent Sets (Approximate Orbits)");

    // Convert switches the log from the adjacency to the distance matrix. No seed is set, as only
    // that heading is checked.
    const Transcript distances = play("command Optimization2Click\nset InputFn = star\nset Convert = Yes\nok");
    EXPECT_THAT(distances.log(), HasSubstr("Blocked Distance Matrix"));
}

TEST_F(RoleBlockmodels, AutomorphicRefusals) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    write_dataset("pair", {{0, 1}, {1, 0}});
    const Transcript wide = play("command Optimization2Click\nset InputFn = wide\nok");
    EXPECT_THAT(wide.messages, ElementsAre("ERROR: File wide does not contain a square matrix."));
    EXPECT_THAT(wide.logs, IsEmpty());
    // Three blocks are too many for two nodes. The second ok, with NoBlocks back at 2, runs in the
    // same session and gives the only log.
    const Transcript many = play(
        "command Optimization2Click\nset InputFn = pair\nset NoBlocks = 3\nok\n"
        "set NoBlocks = 2\nok");
    EXPECT_THAT(many.messages,
                ElementsAre("ERROR: The number of blocks must lie between 1 and 2, the number of nodes."));
    EXPECT_EQ(many.logs.size(), 1);
}

}  // namespace
}  // namespace kovalt::test

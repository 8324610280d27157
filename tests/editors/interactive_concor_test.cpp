/*
 * Drives the window that splits a network into blocks by hand, shows their densities and saves the
 * blocks as a partition. The fixture stores a network of two relations, and most tests start with
 * the three_blocks script. Split, UnSplit and JoinBtn act on the node picked in TreeView1, so each
 * script picks a node before it regroups. The leaves of the tree are the blocks that are counted,
 * tabulated and saved.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Ida and Jon send ties to Kim and Lev; in the second relation Kim and Lev answer Ida, and Ida's tie to Kim is
// missing.
class InteractiveConcor : public CommandTest {
protected:
    InteractiveConcor() {
        const double x = missing;
        write_stack("firm",
                    {{{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                     {{0, 0, x, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}},
                    {.rows = {"Ida", "Jon", "Kim", "Lev"}, .matrices = {"Sends", "Answers"}});
    }

    /// Loads the network and splits the whole network, then its first block.
    static constexpr std::string_view three_blocks = R"(
        set InputFn = firm
        click Load
        pick TreeView1 Whole Network
        click Split
        pick TreeView1 Whole Network/0.1
        click Split
    )";
};

TEST_F(InteractiveConcor, SplitsBlocksByHandAndSavesTheLeavesAsAPartition) {
    // The first split makes 0.1 and 0.2, the second divides 0.1, so three leaves remain. Block 0.1
    // stays picked afterwards, which is why the next Split is refused.
    const Transcript t = play(fmt::format(R"(
        command Standard1Click
        click Split
        get nblockslbl
        {}
        get nblockslbl
        get PartFn
        get Memo1
        click Split
        pick TreeView1 Whole Network/0.1/0.1.2
        get Memo1
        click Save)",
                                          three_blocks));
    EXPECT_THAT(t.messages, ElementsAre("You have not loaded any data yet.", "This block has already been split."));
    EXPECT_THAT(t.values, ElementsAre("1 block", "3 blocks", "firm-ccpart",
                                      "Block: 0.1 (2 nodes)| 1 2| Ida Jon|Starting computation ...|done.",
                                      "Block: 0.1.2 (1 nodes)| 2| Jon"));
    EXPECT_TRUE(HeaderFileExists("firm-cccorr"));
    // The leaves in depth-first order: 0.1.1, 0.1.2, 0.2.
    const tsmat saved = read_dataset("firm-ccpart");
    // Ida is alone in the first leaf and Jon in the second, while Kim and Lev share the third.
    EXPECT_TRUE(has_cells(saved, {{1}, {2}, {3}, {3}}));
    EXPECT_THAT(texts_of(saved.cdvn), ElementsAre("3-blocks"));
    EXPECT_EQ(saved.title, "CONCOR Partition");
    EXPECT_EQ(stored_type("firm-ccpart"), datatype::integerdt);
}

TEST_F(InteractiveConcor, UnSplitRegroupsAndBlocksOfOneOrNoNodeSplitIntoEmptyBlocks) {
    const Transcript t = play(fmt::format(R"(
        command Standard1Click
        {}
        pick TreeView1 Whole Network/0.1/0.1.1
        click Split
        get nblockslbl
        pick TreeView1 Whole Network/0.1/0.1.1/0.1.1.2
        get Memo1
        click Split
        get nblockslbl
        pick TreeView1 Whole Network/0.1
        click UnSplit
        get nblockslbl
        pick TreeView1 Whole Network
        click JoinBtn
        get nblockslbl
        click Save)",
                                          three_blocks));
    EXPECT_THAT(t.values, ElementsAre("4 blocks", "Block: 0.1.1.2 (0 nodes)|", "5 blocks", "2 blocks", "1 block"));
    EXPECT_TRUE(has_cells(read_dataset("firm-ccpart"), {{1}, {1}, {1}, {1}}));
}

TEST_F(InteractiveConcor, DensitiesPerRelationLeaveMissingCellsOutAndEmptyBlocksAtZero) {
    const Transcript t = play(fmt::format(R"(
        command Standard1Click
        {}
        click Densities
        get grid
        get rsquare
        set PageControl1 = Answers
        get grid
        get rsquare
        set Method = Frequencies
        get grid
        click Save
        get Filename
        set Filename = firm-sums
        ok
        click Close
        get Memo1)",
                                          three_blocks));
    // In Answers, Kim and Lev send 1 and 2 to Ida: density 1.5, frequency 3. Diagonal and missing
    // cells are left out, so 11 cells count: their squares about the mean sum to 5 - 9/11 = 4.18,
    // those about the block densities to 0.5, and 1 - 0.5/4.18 = 0.880. In Sends, the block
    // densities fit each cell exactly, hence 1.000.
    EXPECT_THAT(t.values, ElementsAre("0.000\t0.000\t1.000|0.000\t0.000\t1.000|0.000\t0.000\t0.000", "1.000",
                                      "0.000\t0.000\t0.000|0.000\t0.000\t0.000|1.500\t0.000\t0.000", "0.880",
                                      "0.000\t0.000\t0.000|0.000\t0.000\t0.000|3.000\t0.000\t0.000", "firm-ccden",
                                      HasSubstr("|Frequencies saved as dataset firm-sums")));
    const std::vector<Rows> sums = read_stack("firm-sums");
    // An assertion that ends the test, because the next line reads the second matrix. Both
    // relations are saved, not just the page shown.
    ASSERT_EQ(sums.size(), 2U);
    EXPECT_EQ(sums[1], (Rows{{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}));
    EXPECT_THAT(texts_of(read_dataset("firm-sums").rdvn), ElementsAre("0.1.1", "0.1.2", "0.2"));
}

TEST_F(InteractiveConcor, OptionsTakeEffectAtTheNextOpenAndTheMenuSavesUnderItsOwnBox) {
    // The options are set before the network is opened, since a later change would wait for the
    // next opening. The ending -blocks is joined to the network's name as the proposed partition
    // name, and the box of Save1 can replace it for that save.
    const Transcript t = play(R"(
        command Standard1Click
        click Options1
        set MaxIterations = 0
        set PartFn = -blocks
        ok
        choose firm.##h
        click Open1
        click Split
        pick TreeView1 Whole Network/0.2
        get Memo1
        click Save1
        get OutputFn
        set OutputFn = mine
        ok
        get Memo1)");
    // No iteration: every member but the first goes to the second block.
    EXPECT_THAT(t.values, ElementsAre("Block: 0.2 (3 nodes)| 2 3 4| Jon Kim Lev", "firm-blocks",
                                      HasSubstr("|Saved 2 cluster partition as mine")));
    // Ida, the first member, is alone in block 1, and the rest are in block 2.
    EXPECT_TRUE(has_cells(read_dataset("mine"), {{1}, {2}, {2}, {2}}));

    // The window and its options are as they were left.
    const Transcript again =
        play("command Standard1Click\nget nblockslbl\nget PartFn\nclick Options1\nget MaxIterations");
    EXPECT_THAT(again.values, ElementsAre("2 blocks", "firm-blocks", "0"));
}

TEST_F(InteractiveConcor, AnUnreadableNetworkLeavesTheTreeAsItWas) {
    const Transcript t = play(fmt::format(R"(
        command Standard1Click
        {}
        set InputFn = nowhere
        click Load
        get nblockslbl)",
                                          three_blocks));
    // The failed load gives one message, and the three blocks of the earlier network are still
    // counted, so the old tree may be dropped only once the new data are read.
    ASSERT_EQ(t.messages.size(), 1U);
    EXPECT_THAT(t.values, ElementsAre("3 blocks"));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Runs the Block1Click command on small networks and checks the datasets, log and messages it
 * leaves. Each test writes its input, plays a script, then reads back Blocked, which has one cell
 * per pair of blocks, and in some cases PreImage, where the network's cells are replaced by the
 * value of their block. The diagonal choice of one run can carry over to the next, so the order of
 * runs inside a test matters.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BlockImage : public CommandTest {
protected:
    BlockImage() {
        write_dataset("net", {{5, 1, 0, 2}, {3, 5, NA, 4}, {0, 2, 5, 6}, {1, 0, 3, 5}}, {{"Ann", "Bea", "Cid", "Dov"}});
    }

    // Only the row partition is given here, and the expected results show the columns split the
    // same way. The extra settings are played last, just before ok.
    Transcript block(const std::string& rows, const std::string& method, const std::string& more = "") {
        return play(fmt::format("command Block1Click\nset InputFn = net\nset RowB = {}\nset Method = {}\n{}\nok", rows,
                                method, more));
    }
};

TEST_F(BlockImage, AveragesEachBlockAndFillsThePreImage) {
    write_dataset("groups", {{4}, {4}, {9}, {9}});
    const Transcript t = block("groups col 1", "Average");
    EXPECT_THAT(t.log(), HasSubstr("Row\nBlock  Members:\n-----  ---------------\n    4:  Ann Bea\n    9:  Cid Dov\n"));
    EXPECT_THAT(t.log(), HasSubstr("Reduced blockmodels saved as dataset "));
    // The missing cell (2, 3) is not counted but is replaced; the diagonal keeps its own values.
    EXPECT_TRUE(has_cells(read_dataset("Blocked"), {{2, 2}, {0.75, 4.5}}));
    const tsmat pre = read_dataset("PreImage");
    EXPECT_TRUE(has_cells(pre, {{5, 2, 2, 2}, {2, 5, 2, 2}, {0.75, 0.75, 5, 4.5}, {0.75, 0.75, 4.5, 5}}));
    EXPECT_EQ(pre.title, "Matrix values replaced with block densities");
    EXPECT_EQ(read_dataset("Blocked").title, "Reduced BlockMatrix");
    EXPECT_EQ(settings.LastDataset, OutputPath("Blocked"));

    // Counting the diagonal changes only the blocks that contain it: (5 + 1 + 3 + 5) / 4 = 3.5 and
    // (5 + 6 + 3 + 5) / 4 = 4.75.
    block("groups col 1", "Average", "set Diagonals = Yes");
    EXPECT_TRUE(has_cells(read_dataset("Blocked"), {{3.5, 2}, {0.75, 4.75}}));
}

// Block (2, 1) holds 3, 0 and 1: mean 4/3, sum of squares 10 and SD sqrt(10/3 - 16/9) =
// sqrt(14/9), so the divisor is the count itself, not one less. For a block without counted cells
// the average, maximum and minimum are missing, while sum, SD and SSQ are 0.
TEST_F(BlockImage, EveryMethodSummarisesTheCountedCells) {
    // Node 1 is a block of its own, so without the diagonal its block holds no cell.
    const std::pair<std::string, Rows> cases[] = {
        {"Average", {{NA, 1}, {4 / 3., 3}}},
        {"sum", {{0, 3}, {4, 15}}},
        {"Maximum", {{NA, 2}, {3, 6}}},
        {"mi", {{NA, 0}, {0, 0}}},
        {"SD", {{0, std::sqrt(2 / 3.)}, {std::sqrt(14 / 9.), 2}}},
        {"SSQ", {{0, 5}, {10, 65}}},
    };
    for (const auto& [method, expected] : cases) {
        block("1 2 2 2", method);
        EXPECT_TRUE(has_cells(read_dataset("Blocked"), expected)) << method;
    }
    // With id each node is a block of its own. The missing cell (2, 3) comes out as 0, being a sum
    // over no counted cell.
    block("id", "Sum");
    EXPECT_TRUE(has_cells(read_dataset("Blocked"), {{0, 1, 0, 2}, {3, 0, 0, 4}, {0, 2, 0, 6}, {1, 0, 3, 0}}));
    block("Complete", "Maximum", "set Diagonals = yes");
    EXPECT_TRUE(has_cells(read_dataset("Blocked"), {{6}}));
    EXPECT_TRUE(has_cells(read_dataset("PreImage"), Rows(4, {6, 6, 6, 6})));
}

TEST_F(BlockImage, RefusesWhatItCannotComputeAndSavesNothing) {
    EXPECT_THAT(block("1 2 2 2", "Mode").messages, ElementsAre("ERROR: Unknown method"));
    EXPECT_THAT(block("1 2 2", "Average").messages,
                ElementsAre("ERROR: Row partition refers to 3 nodes but the data matrix has 4 rows."));
    // A name that merely starts like the id partition is opened as a dataset.
    EXPECT_THAT(block("identity2", "Average").messages, ElementsAre(HasSubstr("Unable to open identity2")));
    EXPECT_FALSE(HeaderFileExists("Blocked") || HeaderFileExists("PreImage"));
}

TEST_F(BlockImage, AWordThatIsNotYesOrNoRunsWithoutTheDiagonalUnderTheNewNames) {
    block("1 1 2 2", "Average", "set RedDs = first");
    const Transcript t = block("1 1 2 2", "Average", "set Diagonals = maybe\nset RedDs = second");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("maybe is not a boolean. Default selected.")));
    EXPECT_TRUE(has_cells(read_dataset("second"), {{2, 2}, {0.75, 4.5}}));
}

TEST_F(BlockImage, ANetworkThatIsNotSquareCountsEveryCellFromThenOn) {
    write_dataset("wide", {{1, 0, 4}, {2, 6, 0}});
    play("command Block1Click\nset InputFn = wide\nset RowB = complete\nset ColB = 1 1 2\nset Method = Sum\nok");
    // Columns 1 and 2 give 1 + 0 + 2 + 6 = 9 and column 3 gives 4. Without cells (1, 1) and (2, 2)
    // the first sum would be 2.
    EXPECT_TRUE(has_cells(read_dataset("Blocked"), {{9, 4}}));
    block("1 1 2 2", "Average");  // the choice is remembered
    EXPECT_TRUE(has_cells(read_dataset("Blocked"), {{3.5, 2}, {0.75, 4.75}}));
}

}  // namespace
}  // namespace kovalt::test

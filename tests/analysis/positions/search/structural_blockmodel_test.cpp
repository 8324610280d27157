/*
 * Plays Binary1Click and Valued1Click on one six-actor network with a perfect two-block model, and
 * checks how each reports its starts, its fit and its saved partition. The fixture's constructor
 * writes club, and run() takes the command's name, so both commands meet the same data and seed.
 * The binary command counts errors and stops at a perfect start; the valued one reports only
 * R-square and runs each start asked for.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Three who tie among themselves, and three who only tie to them: two structurally equivalent blocks.
class StructuralBlockmodel : public CommandTest {
protected:
    // Leaving the diagonal aside, the columns of Ann, Bea and Cal hold only ones and those of Dan,
    // Eve and Fay only zeros, so each of the four blocks of cells is uniform and two blocks give
    // no error.
    StructuralBlockmodel() {
        write_dataset("club",
                      {{0, 1, 1, 0, 0, 0},
                       {1, 0, 1, 0, 0, 0},
                       {1, 1, 0, 0, 0, 0},
                       {1, 1, 1, 0, 0, 0},
                       {1, 1, 1, 0, 0, 0},
                       {1, 1, 1, 0, 0, 0}},
                      {{"Ann", "Bea", "Cal", "Dan", "Eve", "Fay"}});
    }

    // A setting repeated in the options comes after the one given here, and an ok among them makes
    // an additional run before the last.
    Transcript run(std::string_view command, std::string_view options = "") {
        return play(fmt::format("command {}\nset InputFn = club\nset RandomSeed = 7\n{}\nok", command, options));
    }
};

TEST_F(StructuralBlockmodel, BinaryFindsThePerfectModelAndSkipsFurtherStarts) {
    const Transcript t = run("Binary1Click");
    EXPECT_THAT(t.log(), HasSubstr("Random # seed:                          7\n"));
    EXPECT_THAT(t.log(), HasSubstr("Initial partition\n\nNumber of errors: 0\nR-square = 1.000\n"));
    // The first start already has no error, so a second one must leave no trace in the log.
    EXPECT_THAT(t.log(), Not(HasSubstr("Iteration 2")));
    EXPECT_THAT(t.log(), HasSubstr("Block Assignments:\n\n    1:  Dan Eve Fay\n    2:  Ann Bea Cal\n\n"));
    EXPECT_THAT(t.log(), HasSubstr("Errors per block"));
    EXPECT_THAT(t.log(), HasSubstr("Set-by-actor indicator matrix saved as dataset SbmSets"));

    const tsmat partition = read_dataset("SbmPart");
    // The partition is a column in actor order and agrees with the log: block 2 is Ann, Bea and
    // Cal, block 1 is Dan, Eve and Fay.
    EXPECT_TRUE(has_cells(partition, {{2}, {2}, {2}, {1}, {1}, {1}}));
    EXPECT_THAT(partition.rdvn, ElementsAre("Ann", "Bea", "Cal", "Dan", "Eve", "Fay"));
    const tsmat sets = read_dataset("SbmSets");
    // The same partition as indicators, with a row for each block and a column for each actor: row
    // 1 marks actors 4 to 6.
    EXPECT_TRUE(has_cells(sets, {{0, 0, 0, 1, 1, 1}, {1, 1, 1, 0, 0, 0}}));
    EXPECT_EQ(sets.title, "Structurally Equivalent Sets (Approximate)");
}

TEST_F(StructuralBlockmodel, BinaryReportsEachFurtherStart) {
    // One stray tie leaves an error that no partition removes, so every start runs.
    write_dataset("club", {{0, 1, 1, 0, 0, 1},
                           {1, 0, 1, 0, 0, 0},
                           {1, 1, 0, 0, 0, 0},
                           {1, 1, 1, 0, 0, 0},
                           {1, 1, 1, 0, 0, 0},
                           {1, 1, 1, 0, 0, 0}});
    // The stray tie runs from Ann to Fay, in a block of nine cells that are otherwise 0, which
    // makes the one error. The initial partition counts as the first of the three starts, so the
    // log numbers the further ones 2 and 3.
    const Transcript t = run("Binary1Click", "set RandomStarts = 3");
    EXPECT_THAT(t.log(), HasSubstr("Iteration 2 Number of errors: 1\nIteration 3 Number of errors: 1\n"));
    EXPECT_THAT(t.log(), HasSubstr("Results\n\nNumber of errors: 1\n"));
}

TEST_F(StructuralBlockmodel, ValuedRunsEveryStartAndPrintsItsOwnFit) {
    // The first start reaches 1.000, yet starts 2 and 3 must still be logged. Their values are
    // left open, while the result must keep the best fit.
    const Transcript t = run("Valued1Click", "set RandomStarts = 3\nset OutputFn = Parts");
    EXPECT_THAT(t.log(), HasSubstr("Initial partition\n\nR-square = 1.000\n"));
    EXPECT_THAT(t.log(), HasSubstr("Iteration 2 R-square = "));
    EXPECT_THAT(t.log(), HasSubstr("Iteration 3 R-square = "));
    EXPECT_THAT(t.log(), HasSubstr("Results\n\nR-square = 1.000\n"));
    EXPECT_THAT(t.log(), Not(HasSubstr("Errors per block")));
    EXPECT_TRUE(has_cells(read_dataset("Parts"), {{2}, {2}, {2}, {1}, {1}, {1}}));
}

TEST_F(StructuralBlockmodel, UnsuitableInputIsRefused) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    // Six actors allow 2 to 6 blocks, so 1 and 7 test just outside both ends. The scripts then set
    // 2 and run again, which accounts for the single log.
    const std::pair<Transcript, std::string> cases[] = {
        {run("Binary1Click", "set NoBlocks = 1\nok\nset NoBlocks = 2"),
         "ERROR: The number of blocks must lie between 2 and 6, the number of nodes."},
        {run("Valued1Click", "set NoBlocks = 7\nok\nset NoBlocks = 2"),
         "ERROR: The number of blocks must lie between 2 and 6, the number of nodes."},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_EQ(t.logs.size(), 1);
    }
    for (const std::string_view command : {"Binary1Click", "Valued1Click"}) {
        const Transcript wide = play(fmt::format("command {}\nset InputFn = wide\nok", command));
        EXPECT_THAT(wide.messages, ElementsAre("ERROR: File wide does not contain a square matrix."));
        EXPECT_THAT(wide.logs, IsEmpty());
        const Transcript absent = play(fmt::format("command {}\nset InputFn = absent\nok", command));
        // Only the dataset's name is looked for, so the rest of the message may change freely.
        EXPECT_THAT(absent.messages, ElementsAre(HasSubstr("absent")));
    }
}

}  // namespace
}  // namespace kovalt::test

/*
 * Plays Optimization4Click on a small parent-and-child network and checks the messages, the log
 * and the saved datasets. The fixture's constructor writes kin before a test body starts, and
 * run() plays a script that loads it, so a test that needs other data writes it before calling
 * run().
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Two parents, each with two children; the second matrix is never read.
class RegularBlockmodel : public CommandTest {
protected:
    RegularBlockmodel() {
        // Pat's row ties to Ann and Bo, Sam's to Cy and Di, and the children's rows are empty.
        // Parents only send and children only receive, so two blocks fit without error.
        const Rows families = {{0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
        write_stack(
            "kin", {families, families},
            {.rows = {"Pat", "Sam", "Ann", "Bo", "Cy", "Di"}, .columns = {"Pat", "Sam", "Ann", "Bo", "Cy", "Di"}});
    }

    // The options stand before the closing ok, so they can override a setting or hold an ok of
    // their own for an extra run.
    Transcript run(std::string_view options = "") {
        return play(fmt::format("command Optimization4Click\nset InputFn = kin\nset RandomSeed = 3\n{}\nok", options));
    }
};

TEST_F(RegularBlockmodel, APerfectStartSkipsTheRandomStarts) {
    const Transcript t = run();
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(t.log(), HasSubstr("WARNING: This procedure only uses the first matrix in a datafile.\n"));
    EXPECT_THAT(t.log(), HasSubstr("2. Number of errors: "));
    // The expected text goes straight from the Iterations heading to RESULTS, so a line for a
    // random start would break the match.
    EXPECT_THAT(t.log(), HasSubstr("Initial Partition\nNumber of errors: 0\n\nIterations:\n\nRESULTS:\n"
                                   "  No. of errors: 0.000\n"));
    EXPECT_THAT(t.log(), HasSubstr("Role-by-actor indicator matrix saved as dataset RBMSets"));
    const tsmat partition = read_dataset("RBMPart");
    // Only sameness is compared, so the test holds whichever number a block gets.
    EXPECT_EQ(partition(1, 1), partition(2, 1));
    EXPECT_NE(partition(1, 1), partition(3, 1));
    for (int child = 4; child <= 6; ++child) EXPECT_EQ(partition(child, 1), partition(3, 1));
    EXPECT_EQ(read_dataset("RBMSets").title, "Regularly Equivalent Sets (Approximate)");
}

TEST_F(RegularBlockmodel, ValuedTiesAreBinarizedWithAWarning) {
    write_dataset("kin", {{0, 3, 0}, {0, 0, 2}, {0, 0, 0}});
    const Transcript t = run("set RandomStarts = 2");
    EXPECT_THAT(t.messages, ElementsAre("Warning: File kin should contain only binary values."));
    EXPECT_THAT(t.log(), HasSubstr("WARNING: Data binarized by recoding all values greater than zero to 1.\n"));
}

TEST_F(RegularBlockmodel, RefusesWhatItCannotModel) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    // Each script holds a refused ok, then a corrected setting that run()'s own ok accepts: one
    // message and one log.
    const std::pair<Transcript, std::string> cases[] = {
        {run("set NoBlocks = 0\nok\nset NoBlocks = 2"),
         "ERROR: The number of blocks must lie between 1 and 6, the number of nodes."},
        {run("set InputFn = wide\nok\nset InputFn = kin"), "ERROR: File wide does not contain a square matrix."},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_EQ(t.logs.size(), 1);
    }
}

}  // namespace
}  // namespace kovalt::test

/*
 * Tests the command that tries the permutations of a network's nodes and keeps those that leave
 * its ties unchanged. Each test saves a network of up to four nodes, so that the count of
 * permutations, the automorphisms and the orbits can be checked by hand. A run needs two
 * acceptances, one for the dialog and one for the confirmation that follows.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class AllPermutations : public CommandTest {
protected:
    AllPermutations() { write_dataset("path", network(3, {{1, 2}, {2, 3}}), {{"Ann", "Bob", "Cy"}}); }

    // Text given as before_ok must end with a newline, because the first ok follows it directly.
    Transcript run(std::string_view input, std::string_view before_ok = "") {
        return play(fmt::format("command AllPermutations1Click\nset InputFn = {}\n{}ok\nok", input, before_ok));
    }
};

TEST_F(AllPermutations, CountsOrbitsAndSavesEveryAutomorphism) {
    const Transcript t = run("path");
    // Three nodes have 3! = 6 orders; only the identity and the swap of Ann and Cy keep the path,
    // so the rate is 2 / 6.
    EXPECT_THAT(t.log(), HasSubstr("Number of permutations examined:       6\n"
                                   "Number of automorphisms found:         2\n"
                                   "Hit rate:                           33.333333%\n"));
    EXPECT_THAT(t.log(), HasSubstr("ORBITS:\n\nOrbit #1:  Ann Cy\nOrbit #2:  Bob\n"));
    // A first column of zeros, then the reversal and the identity, in the order found.
    EXPECT_TRUE(has_cells(read_dataset("AllAutomorphismsAuto"), {{0, 3, 1}, {0, 2, 2}, {0, 1, 3}}));
    EXPECT_TRUE(has_cells(read_dataset("AllAutomorphismsOrbits"), {{1}, {2}, {1}}));

    write_dataset("complete", network(4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
    // In a complete network all 4! = 24 orders keep the ties.
    EXPECT_THAT(run("complete").log(), HasSubstr("Hit rate:                          100.000000%\n"));
    write_dataset("alone", {{0}});
    EXPECT_THAT(run("alone").log(), HasSubstr("examined:       1\nNumber of automorphisms found:         1\n"));
}

TEST_F(AllPermutations, AMissingCellIsNoTie) {
    // The path with its cell (1, 3) missing still turns round.
    write_dataset("gap", {{0, 1, missing}, {1, 0, 1}, {0, 1, 0}});
    EXPECT_THAT(run("gap").log(), HasSubstr("Number of automorphisms found:         2\n"));
}

TEST_F(AllPermutations, StopKeepsWhatWasFound) {
    // Stop is pressed before the run, so no permutation is examined, yet the report still appears
    // with each node as its own orbit.
    press_stop();
    const Transcript t = run("path");
    EXPECT_THAT(t.log(), HasSubstr("Search interrupted.\nNumber of permutations examined:       0\n"));
    EXPECT_THAT(t.log(), HasSubstr("Orbit #3:  Cy\n"));
}

TEST_F(AllPermutations, ConfirmationCancelledAsksAgain) {
    // The first cancel leaves the confirmation and returns to the dialog; the second leaves the
    // dialog, and nothing is logged.
    const Transcript t = play("command AllPermutations1Click\nset InputFn = path\nok\ncancel\ncancel");
    EXPECT_THAT(t.logs, IsEmpty());
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    EXPECT_THAT(play("command AllPermutations1Click\nset InputFn = wide\nok").messages,
                ElementsAre("ERROR: File wide does not contain a square matrix."));
}

}  // namespace
}  // namespace kovalt::test

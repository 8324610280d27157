/*
 * Plays the Clique1Click command and checks the cliques it lists, the overlap and participation
 * matrices it stores, and how it ends when input is bad or STOP is asked for. The constructor
 * stores a default network of two triangles that meet in Kim; tests that need other data write
 * over net before the run. Options are placed between the choice of input and the closing ok.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Cliques : public CommandTest {
protected:
    Cliques() {
        write_dataset("net", network(5, {{1, 2}, {1, 3}, {2, 3}, {3, 4}, {3, 5}, {4, 5}}),
                      {{"Ida", "Jon", "Kim", "Lev", "Mia"}});
    }

    // Options come after InputFn, so an option may name another input and take the place of net.
    // They may also hold an ok of their own to play two runs in one script.
    Transcript cliques(const std::string& options = "") {
        return play(fmt::format("command Clique1Click\nset InputFn = net\n{}\nok", options));
    }
};

TEST_F(Cliques, TwoTrianglesWithOneNodeInCommon) {
    const Transcript t = cliques();
    // The count follows the closing parenthesis after one blank line, so no warning about valued
    // or directed data was printed.
    EXPECT_THAT(t.log(), HasSubstr(")\n\n2 cliques found.\n\n   1:  Ida Jon Kim\n   2:  Kim Lev Mia\n"));
    EXPECT_THAT(t.log(), HasSubstr("Clique by clustering partition matrix saved as dataset Clique-by-partition\n"));
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));

    EXPECT_TRUE(has_cells(read_dataset("CliqueSets"), {{1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}}));
    EXPECT_EQ(stored_type("CliqueSets"), datatype::bytedt);
    const double third = 1 / 3.;
    // A node outside a clique scores the share of its members it is tied to: Ida is tied to Kim
    // alone in the second triangle, hence 1/3.
    EXPECT_TRUE(
        has_cells(read_dataset("CliqueParticipation"), {{1, third}, {1, third}, {1, 1}, {third, 1}, {third, 1}}));
    EXPECT_TRUE(has_cells(read_dataset("CliqueOverlap"),
                          {{1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, {1, 1, 2, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}));
    // Clusters carry the number of their highest node: 3 for nodes 1 to 3, then 5 once all are
    // joined.
    EXPECT_TRUE(has_cells(read_dataset("CliquePart"), {{3, 5}, {3, 5}, {3, 5}, {5, 5}, {5, 5}}));
    EXPECT_TRUE(has_cells(read_dataset("Clique-by-cliqueOverlap"), {{3, 1}, {1, 3}}));
}

TEST_F(Cliques, EveryPositiveValueIsATieIfItIsReturned) {
    // 0.2 would be lost by rounding and 256 would become 0 in a byte, so values must be compared
    // with 0 before they are narrowed. The tie 1 -> 4 is not returned, which leaves node 4 alone.
    write_dataset("net", {{0, 0.2, 300, 1}, {0.2, 0, 1, NA}, {256, 1, 0, -1}, {0, NA, -1, 0}});
    EXPECT_THAT(cliques("set MinSize = 1").log(),
                HasSubstr("WARNING: Valued graph. All values > 0 treated as 1\n"
                          "NOTE: Directed graph. You may prefer to symmetrize first.\n"
                          "2 cliques found.\n\n   1:  1 2 3\n   2:  4\n"));
}

TEST_F(Cliques, NoneFound) {
    const Transcript t = cliques("set MinSize = 4");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(t.log(), HasSubstr("0 cliques found."));
    EXPECT_EQ(read_dataset("CliqueSets").nc(), 0);
    EXPECT_FALSE(HeaderFileExists("Clique-by-cliqueOverlap"));
}

TEST_F(Cliques, TheOverlapNamesOutlastARunWithoutOverlaps) {
    EXPECT_THAT(cliques("set Analyse = No").windows, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("CliqueOverlap"));
    // The name is read before Analyse is switched back on: it shows NONE, yet the run stores the
    // overlaps under their usual name.
    EXPECT_THAT(cliques("get OutputCo\nset Analyse = Yes").values, ElementsAre("NONE"));
    EXPECT_TRUE(HeaderFileExists("CliqueOverlap"));
}

TEST_F(Cliques, FailuresAreToldAndTheDialogComesBack) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    const std::pair<std::string, std::string> cases[] = {
        {"set InputFn = wide", "ERROR: File wide does not contain a square matrix."},
        {"set MinSize = few", "Not a valid small integer: few"},
        {"set OutputClique = nowhere/sets", "nowhere/sets"},
    };
    for (const auto& [option, message] : cases) {
        // The first ok fails on the option under test. The other settings are then put right and a
        // second ok fails on the absent input, so two messages prove that the dialog came back.
        const Transcript t = cliques(option + "\nok\nset MinSize = 3\nset OutputClique = sets\nset InputFn = absent");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message), HasSubstr("absent")));
        EXPECT_THAT(t.text, Not(HasSubstr("saved")));
    }
}

TEST_F(Cliques, ARunThatStopEndsSaysSoAndSavesNothing) {
    // A complete graph without a perfect matching: 2^12 cliques, a search long enough to poll for STOP.
    std::vector<std::pair<int, int>> ties;
    for (int i = 1; i <= 24; ++i) {
        for (int j = i + 1; j <= 24; ++j) {
            // Nodes i and i + 12 are the only pairs without a tie, so a maximal clique takes one
            // node from each of the 12 pairs.
            if (j != i + 12) ties.emplace_back(i, j);
        }
    }
    write_dataset("net", network(24, ties));
    const Transcript t = play("stop\ncommand Clique1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.memos, ElementsAre("Starting to extract cliques.",
                                     "Stopped: the run was ended by STOP, and nothing was saved."));
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("CliqueSets"));
}

}  // namespace
}  // namespace kovalt::test

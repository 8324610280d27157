/*
 * Checks the fragmentation command on a star and on a single arc, then a command that measures the
 * ties among the members of projects. That second command takes a project dataset with a column
 * per node, or, in its time-stamp mode, one from which it counts who comes after whom. Results are
 * read back by their default dataset names.
 */
#include "core/submatrix.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using FragmentationCentrality = CommandTest;

TEST_F(FragmentationCentrality, RemovalAndIsolationInAStar) {
    write_dataset("net", network(5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}));
    // Reads the dataset at the time of the call, so it must follow the play whose result is
    // wanted.
    const auto centre_and_leaf = [] { return submatrix(read_dataset("Fragmentation"), {1, 2}, one2n(6)); };
    const Transcript t = play("command Fragmentation1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.log(), HasSubstr("    Fragmentation: 0.000\n    Distance-Weighted Fragmentation: 0.300\n"));
    // Four pairs at distance 1 and six at 2 give 1 - 7 / 10 = 0.3. Without a leaf it is 1 - 4.5 /
    // 6 = 0.25, a change of -0.05, whose share in the last column stops at 0.
    EXPECT_TRUE(has_cells(centre_and_leaf(), {{1, 1, 1, 0.7, 1, 1}, {0, 0.25, 0, -0.05, 0, 0}}));
    play("command Fragmentation1Click\nset Method = Isolation\nok");
    // An isolated leaf still counts in the 10 pairs: 4 are cut, hence 0.4, and 1 - 4.5 / 10 =
    // 0.55.
    EXPECT_TRUE(has_cells(centre_and_leaf(), {{1, 1, 1, 0.7, 1, 1}, {0.4, 0.55, 0.4, 0.25, 0.4, 0.25 / 0.7}}));
}

TEST_F(FragmentationCentrality, ArcsCountOneWayAndALoneSurvivorHasNoPairs) {
    write_dataset("net", {{0, 3}, {0, 0}});
    EXPECT_THAT(play("command Fragmentation1Click\nset InputFn = net\nok").log(), HasSubstr("  Fragmentation: 0.500"));
    EXPECT_TRUE(has_cells(read_dataset("Fragmentation"), Rows(2, std::vector(6, NA))));
}

class ProjectNetworks : public CommandTest {
protected:
    Transcript analyse(const std::string& options) {
        return play("command Projectnetworkanalysis1Click\nset inputfn = net\nset Projectfn = teams\n" + options +
                    "\nok");
    }
};

TEST_F(ProjectNetworks, MeasuresTheTiesAmongTheMembers) {
    write_dataset("net", {{9, 2, 2, 2}, {2, 9, 1, NA}, {2, 1, 9, 0}, {2, 0, 0, 9}});
    write_dataset("teams", {{1, 1, 1, 1}, {1, 1, 2, 0.5}, {0, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}});
    analyse("set CutoffValue = 1");
    // Only cells of exactly 1 make a member, so the second project consists of nodes 1 and 2, and
    // only ties above the cutoff count. The first project is then a star: 1 - 4.5 / 6 = 0.25,
    // density 3 / 6. Projects with fewer than two members have no pairs and stay missing.
    EXPECT_TRUE(has_cells(read_dataset("teamsgt1-pna"),
                          {{0, 0.25, 0.5, 1}, {0, 0, 1, NA}, {1, 1, 0, 0}, {NA, NA, NA, NA}, {NA, NA, NA, NA}}));

    write_dataset("teams", {{1, 1, 1}});
    EXPECT_THAT(analyse("").messages,
                ElementsAre("Columns of project dataset must match nodes of the network dataset."));
}

TEST_F(ProjectNetworks, CountsWhoFollowsWhomByTheirStamps) {
    write_dataset("teams", {{3, 1, 2}, {NA, 5, 7}}, {.columns = {"a", "b", "c"}});
    analyse("set TypeOf2ModeData = Date-Time stamps\nset outputfn = other");
    const auto flows = read_dataset("teams-flow");
    // Only the immediate predecessor counts. The first row runs b, c, a and the second b, c, so c
    // follows b twice, a follows c once, and a never follows b. The diagonal counts the stamps
    // present.
    EXPECT_TRUE(has_cells(flows, {{1, 0, 1}, {0, 2, 0}, {0, 2, 2}}));
    EXPECT_THAT(flows.rdvn, ElementsAre("a", "b", "c"));
    EXPECT_FALSE(HeaderFileExists("teamsgt0-pna"));
    EXPECT_FALSE(HeaderFileExists("other"));
}

}  // namespace
}  // namespace kovalt::test

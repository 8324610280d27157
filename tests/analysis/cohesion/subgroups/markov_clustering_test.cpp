/*
 * Plays the Markov clustering command once to convergence and once into its iteration limit,
 * checking the log of both runs and the datasets saved by the first. Both read the dataset net,
 * which is rewritten in between.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class MarkovClusteringCommand : public CommandTest {
protected:
    Transcript run(const std::string& choices = {}) {
        return play("command MarkovClustering1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

TEST_F(MarkovClusteringCommand, TwoTrianglesAndLumpedIsolates) {
    write_dataset("net", network(8, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}}));
    // Nodes 7 and 8 have no ties. Lumping gives them one shared cluster, number 3, so the count is
    // 3 and not 4.
    Transcript t = run("set LumpSingletons = on");
    EXPECT_THAT(t.log(), HasSubstr("3 subgroups found."));
    EXPECT_THAT(t.log(), testing::ContainsRegex("Procedure converged after [0-9]+ iterations."));
    EXPECT_EQ(rows_of(read_dataset("net-mcl")), (Rows{{1}, {1}, {1}, {2}, {2}, {2}, {3}, {3}}));
    EXPECT_EQ(read_dataset("net-mclx").nr(), 8);

    write_dataset("net", network(4, {{1, 2}, {2, 3}, {3, 4}}));
    // One iteration is too few for this path to settle, which brings out the other closing
    // message.
    t = run("set LumpSingletons = off\nset MaxitParam = 1\nset LoopGainParam = one");
    EXPECT_THAT(t.log(), HasSubstr("Procedure stopped after 1 iterations without converging."));
    // An unreadable number is 0, and the log says so.
    EXPECT_THAT(t.log(), HasSubstr("Diagonal value:                         0\n"));
}

}  // namespace
}  // namespace kovalt::test

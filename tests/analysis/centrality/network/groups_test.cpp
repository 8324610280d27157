/*
 * Tests the centrality of a given group of nodes and the search for a group that reaches the most
 * nodes. Most tests write a network, play a dialog script and read the saved table, while the
 * search routine is also driven directly on a DegreeGroup. Refused input must give a message and
 * leave no dataset behind.
 */
#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/degree_group.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using GroupCommands = CommandTest;

TEST_F(GroupCommands, DegreeAndReachOfDirectedAndUndirectedMatrices) {
    // Node 6 is an isolate, but for its self-loop.
    const std::vector<std::pair<int, int>> pairs{{1, 3}, {2, 3}, {3, 4}, {5, 1}, {6, 6}};
    write_stack("net", {rows_of(network(6, pairs, Ties::directed)), rows_of(network(6, pairs))});
    // A nonzero cell makes a member whatever its value, and a missing one does not: the first
    // group is nodes 1 and 2, the second is empty.
    write_dataset("teams", {{1, 0}, {2, 0}, {NA, 0}, {0, 0}, {0, 0}, {0, 0}}, {.columns = {"Pair", "Nobody"}});
    const std::string open = "command Test1Click\nset InputFn = net\nset GroupFn = teams\n";

    EXPECT_THAT(play(open + "set MaxSteps = far\nok").log(), HasSubstr("Matrix Type: Directed or Undirected"));
    EXPECT_EQ(texts_of(read_dataset("net-grpcent").cdvn),
              (Texts{"nOutDeg", "nIndeg", "nOut2StepReach", "nIn2StepReach", "nDegree", "n2StepReach"}));
    // Shares are of the four nodes outside the group. The pair sends to node 3 alone, 1/4, and
    // within two steps also reaches node 4, 2/4.
    EXPECT_TRUE(has_cells(read_dataset("net-grpcent"), {{0.25, 0.25, 0.5, 0.25, NA, NA}, {0, 0, 0, 0, NA, NA}}));
    EXPECT_TRUE(has_cells(read_dataset("net-grpcent", 2), {{NA, NA, NA, NA, 0.5, 0.75}, {NA, NA, NA, NA, 0, 0}}));

    play(open + "set GraphType = Undirected\nset ReportRawScores = on\nset CountIsolates = off\nset MaxSteps = 99\nok");
    // Raw scores stand before their shares. Without isolate 6 the degree is divided by 3 instead
    // of 4, giving 2/3, while the reach of 3 is still divided by 4.
    EXPECT_TRUE(has_cells(read_dataset("net-grpcent"), {{2, 2.0 / 3, 3, 0.75}, {0, 0, 0, 0}}));
    EXPECT_EQ(texts_of(read_dataset("net-grpcent").rdvn), (Texts{"Pair", "Nobody"}));
}

TEST_F(GroupCommands, GroupsMustFitTheNetwork) {
    write_dataset("net", network(3, {{1, 2}}));
    write_dataset("short", {{1}, {0}});
    for (const std::string groups : {"short", "absent"}) {
        const Transcript t = play("command Test1Click\nset InputFn = net\nset GroupFn = " + groups + "\nok");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("doesn't have the same number of actors")));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    // The network has three nodes, so a group of none, a group of four and a size that is no
    // number are each refused.
    for (const std::string size : {"0", "4", "many"}) {
        const Transcript t = play("command Find1Click\nset Inputfn = net\nset pgroupsize = " + size + "\nok");
        EXPECT_THAT(t.messages, SizeIs(1)) << size;
    }
    EXPECT_FALSE(HeaderFileExists("net-grpcent") || HeaderFileExists("BestDegGroup"));
}

TEST_F(GroupCommands, TheSearchFindsBothHubsWhateverTheirTiesWeigh) {
    tsmat hubs(7, 7);
    hubs(2, 1) = hubs(2, 3) = 0.25;
    hubs(5, 4) = hubs(5, 6) = 300;
    // A missing cell is no tie, so node 7 stays out of reach. The hubs and their four neighbours
    // make 6 of 7, or 85.7%.
    hubs(1, 7) = missing_as<float>;
    write_dataset("net", hubs, {{"a", "b", "c", "d", "e", "f", "g"}});
    const Transcript t = play("command Find1Click\nset Inputfn = net\nset pgroupsize = 2\nok");
    EXPECT_THAT(t.log(), HasSubstr("\nObserved no. reached = 6.000 (85.7%)\n\nGroup Members:\n2 b\n5 e\n"));
    EXPECT_TRUE(has_cells(read_dataset("BestDegGroup"), {{0}, {1}, {0}, {0}, {1}, {0}, {0}}));
    EXPECT_EQ(stored_type("BestDegGroup"), datatype::smallintdt);
}

TEST(DegreeGroupSearch, KeepsOnlyStrictGainsAndCountsTheLastPass) {
    const Graph graph(network(5, {{2, 1}, {3, 4}, {3, 3}, {4, 1}, {4, 2}, {5, 1}, {5, 2}}, Ties::directed));
    DegreeGroup group(graph);
    group.toggle(1);
    // With no passes allowed the group must stay as it is. Node 1 sends no ties, so its reach of 1
    // is itself.
    EXPECT_EQ(ImproveDegreeGroup(group, 0), 0);
    EXPECT_EQ(group.reach(), 1);
    // The first pass ends at node 4, which reaches 1, 2 and itself. Node 5 would also reach three,
    // which is no gain, so the second pass changes nothing but is still counted.
    EXPECT_EQ(ImproveDegreeGroup(group, 10), 2);
    EXPECT_THAT(group.membership(), ElementsAre(0, 0, 0, 1, 0));
    EXPECT_EQ(group.reach(), 3);
}

TEST_F(GroupCommands, TheTestDialogOpens) {
    EXPECT_THAT(play(ShowDegreeGroupTest, "get pteamfn").text, HasSubstr("bestteam"));
}

}  // namespace
}  // namespace kovalt::test

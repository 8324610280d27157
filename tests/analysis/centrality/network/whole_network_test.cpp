/*
 * Tests commands that describe a network as a whole: cohesion, Krackhardt's dimensions and
 * Simmelian ties. Each test writes matrices small enough to count by hand, plays the dialog and
 * checks the saved table, the log and the messages. The final test gives one oblong matrix to six
 * commands and expects a refusal without output.
 */
#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using WholeNetwork = CommandTest;

TEST_F(WholeNetwork, CohesionHasAColumnForEachMatrixAndWarnsIfAnyIsDisconnected) {
    // Once the loop, the negative cell and the missing one are dropped, this is 1 -> 2 -> 3 -> 4.
    const Rows path{{1, 0.2, 0, NA}, {0, 0, 5, -1}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    const Rows loops{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const Rows triangle_with_tail = rows_of(network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    write_stack("net", {path, loops, triangle_with_tail}, {.matrices = {"Orders", "Self", "Talk"}});
    const Transcript t = play("command Multiplecohesionmeasures1Click\nset InputFn = net\nok");

    const tsmat table = read_dataset("net-coh");
    // On the path six of twelve ordered pairs are reached, at distances 1, 1, 1, 2, 2 and 3: the
    // mean is 10/6 and the sum of reciprocals 13/3, over twelve pairs 13/36. A matrix with nothing
    // but loops has no ties, so its distance measures are NA. In the third matrix three of the
    // five two-paths close, which gives 0.6.
    EXPECT_TRUE(has_cells(table, {{0.75, 0, 2},
                                  {1, 0, 2},
                                  {1.0 / 9, 0, 4.0 / 6},
                                  {0.25, NA, 2.0 / 3},
                                  {4, 4, 1},
                                  {1, 1, 0},
                                  {0.5, NA, 1},
                                  {0.5, NA, 0},
                                  {0, NA, 0.6},
                                  {10.0 / 6, NA, 8.0 / 6},
                                  {std::sqrt(5.0) / 3, NA, std::sqrt(2.0) / 3},
                                  {3, NA, 2},
                                  {23.0 / 36, NA, 1.0 / 6},
                                  {13.0 / 36, NA, 5.0 / 6}}));
    EXPECT_EQ(texts_of(table.cdvn), (Texts{"Orders", "Self", "Talk"}));
    EXPECT_THAT(t.log(), HasSubstr("Matrix 2: Self has no ties\n"));
    EXPECT_THAT(t.log(), HasSubstr("WARNING: Network is disconnected."));

    write_dataset("net", path);
    const Transcript undirected = play("command Multiplecohesionmeasures2Click\nset IgnoreDirection = on\nok");
    // Ignoring direction doubles the three arcs, 6 / 4 = 1.5, and connects the path, so the
    // warning must go.
    EXPECT_EQ(read_dataset("net-coh")(1, 1), 1.5);
    EXPECT_THAT(undirected.log(), Not(HasSubstr("WARNING")));
}

TEST_F(WholeNetwork, CohesionNeedsTwoNodes) {
    write_dataset("net", Rows{{1}});
    const Transcript t = play("command Multiplecohesionmeasures1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.messages, ElementsAre("You must have more than one node"));
    // The log already holds its heading when the size is checked, so a refusal shows both a log
    // and a message.
    EXPECT_THAT(t.log(), HasSubstr("Ignore reflexive ties:"));
    EXPECT_FALSE(HeaderFileExists("net-coh"));
}

TEST_F(WholeNetwork, KrackhardtsDimensions) {
    // Rows are connectedness, hierarchy, efficiency and least upper bounds. In the star of
    // incoming ties nobody reaches two senders, so the last is 0. The cycle has one spare edge of
    // three possible, 2/3. In the fourth case node 4 shares no superior with 1 or 2, two
    // violations of three, hence 1/3. Without ties just connectedness is defined.
    const std::vector<std::tuple<int, std::vector<std::pair<int, int>>, Rows>> cases{
        {4, {{1, 2}, {1, 3}, {3, 4}, {2, 2}}, {{1}, {1}, {1}, {1}}},
        {4, {{2, 1}, {3, 1}, {4, 1}}, {{1}, {1}, {1}, {0}}},
        {4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {{1}, {0}, {2.0 / 3}, {1}}},
        {5, {{1, 2}, {2, 1}, {2, 3}, {4, 3}}, {{0.6}, {0.75}, {1}, {1.0 / 3}}},
        {3, {}, {{0}, {NA}, {NA}, {NA}}},
    };
    for (const auto& [n, arcs, expected] : cases) {
        write_dataset("net", network(n, arcs, Ties::directed));
        play("command KrackhardtGTD1Click\nset InputFn = net\nok");
        EXPECT_TRUE(has_cells(read_dataset("net-GTD"), expected)) << testing::PrintToString(arcs);
    }
    write_dataset("net", network(3, {{1, 2}, {2, 3}}));
    play("command KrackhardtGTD1Click\nset CheckListBox1 = Hierarchy|LUBedness\nok");
    // Unchecked measures keep their rows but hold NA. Hierarchy is 0 because an undirected path
    // makes each pair mutual.
    EXPECT_TRUE(has_cells(read_dataset("net-GTD"), {{NA}, {0}, {NA}, {1}}));
}

TEST_F(WholeNetwork, SimmelianTiesCountTheThirdPartiesOfMutualPairs) {
    // A mutual triangle, of which two members send unanswered ties to node 4.
    write_dataset("net", {{1, 1, 1, 1}, {2, 0, 1, 1}, {1, 1, 0, 0}, {NA, NA, 0, 0}});
    // Pair 1-2 shares node 3 through mutual ties. Counting outgoing ties adds node 4, to which
    // both send, so the count rises to 2; node 3 sends it nothing, so the other pairs stay at 1.
    const std::vector<std::pair<std::string, double>> cases{
        {"", 1}, {"set pTypeOfTie = Outgoing", 2}, {"set pWhichCC = #1", 1}};
    for (const auto& [choice, count] : cases) {
        play("command SimmelianEmbeddedties1Click\nset inputfn = net\n" + choice + "\nok");
        EXPECT_TRUE(
            has_cells(read_dataset("net-Simmel"), {{0, count, 1, 0}, {count, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}}))
            << choice;
    }
    const Transcript t = play("command SimmelianEmbeddedties1Click\nset pMethod = #1\nok\ncancel");
    EXPECT_THAT(t.messages, ElementsAre("Clique option not yet implemented."));
    EXPECT_THAT(t.logs, IsEmpty());
}

TEST_F(WholeNetwork, AnOblongMatrixIsRefused) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    const std::string in_log = "\nERROR: Matrix is not square.\n";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Multiplecohesionmeasures1Click", in_log},
        {"Test1Click", in_log},
        {"Find1Click", in_log},
        {"SimmelianEmbeddedties1Click", in_log},
        {"Reciprocity1Click", "[message] Network dataset must be square to measure reciprocity."},
        {"KrackhardtGTD1Click", "[message] Network dataset must be square."},
    };
    for (const auto& [handler, refusal] : cases) {
        // Some commands refuse in the log and others in a message box, so the check reads the full
        // transcript, where both appear.
        EXPECT_THAT(play("command " + handler + "\nset InputFn = net\nset OutputFn = out\nok").text,
                    HasSubstr(refusal));
    }
    EXPECT_FALSE(HeaderFileExists("out"));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks two reach commands on small networks whose distances can be read off by eye. The first
 * sums reciprocal distances, the node itself included, and also saves the share of others reached
 * within each number of steps. The second weighs the nodes at each distance by powers of beta.
 * Directed data must yield separate out and in results, laid out as columns by the first command
 * and as matrices by the second.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const tsmat path = network(3, {{1, 2}, {2, 3}});
const tsmat directed_path = network(3, {{1, 2}, {2, 3}}, Ties::directed);

using Reach = CommandTest;

TEST_F(Reach, ColumnsEndWhereEveryoneIsReached) {
    const std::string script = "command Reachcentrality1Click\nset InputFn = net\nok";
    write_dataset("net", network(4, {{1, 2}, {1, 3}, {1, 4}}));
    play(script);
    // A leaf scores 1 for itself, 1 for the centre and 1/2 for each of the two other leaves: 3, or
    // 0.75 of the 4 nodes.
    EXPECT_TRUE(has_cells(read_dataset("ReachCentrality"), {{4, 1}, {3, 0.75}, {3, 0.75}, {3, 0.75}}));
    EXPECT_THAT(read_dataset("ActorByDistanceReach").cdvn, ElementsAre("d1", "d2"));
    EXPECT_TRUE(has_cells(read_dataset("ActorByDistanceReach"), {{1, 1}, {1 / 3., 1}, {1 / 3., 1}, {1 / 3., 1}}));

    write_dataset("net", network(3, {{1, 2}}));
    play(script);
    EXPECT_TRUE(has_cells(read_dataset("ReachCentrality"), {{2, 2 / 3.}, {2, 2 / 3.}, {1, 1 / 3.}}));
    // With an isolate nobody ever reaches everyone, so the table runs on to n - 1 = 2 steps,
    // although the second adds nothing.
    EXPECT_TRUE(has_cells(read_dataset("ActorByDistanceReach"), {{0.5, 0.5}, {0.5, 0.5}, {0, 0}}));
}

TEST_F(Reach, DirectedDataGetATableForEachDirection) {
    write_dataset("net", directed_path);
    const Transcript t = play("command Reachcentrality1Click\nset InputFn = net\nset Outputfn = steps\nok");
    EXPECT_THAT(t.log(), HasSubstr("InReachCentrality measure matrix saved as dataset In-steps ("));
    // The columns are out, in, and then the same two divided by n = 3. Node 1 sends to 2 and 3, 1
    // + 1 + 1/2 = 2.5, and receives from nobody but itself.
    EXPECT_TRUE(has_cells(read_dataset("ReachCentrality"),
                          {{2.5, 1, 2.5 / 3, 1 / 3.}, {2, 2, 2 / 3., 2 / 3.}, {1, 2.5, 1 / 3., 2.5 / 3}}));
    EXPECT_TRUE(has_cells(read_dataset("Out-steps"), {{0.5, 1}, {0.5, 0.5}, {0, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("In-steps"), {{0, 0}, {0.5, 0.5}, {0.5, 1}}));
}

class BetaReach : public CommandTest {
protected:
    std::string log_with(const std::string& beta, const std::string& options = "set Normalize = off") {
        return play(fmt::format("command BetaReachCentrality1Click\nset InputFn = net\nset BetaParameter = {}\n{}\nok",
                                beta, options))
            .log();
    }
};

TEST_F(BetaReach, WeighsByDistance) {
    write_dataset("net", path);
    // An end of the path has one node at distance 1 with weight 1 and one at distance 2 with
    // weight beta, so it scores 1 + beta: 1.5, 1, -1, and 1.8 after the reset to 0.8. The middle
    // has both neighbours at distance 1 and stays at 2 whatever beta is.
    const std::tuple<std::string, double, std::string> cases[] = {
        {"0.5", 1.5, "Type of data:                           Undirected\n"},
        {"0", 1, ""},
        {"-2", -1, "Beta is greater than 1."},
        {"abc", 1.8, "Impossible value of beta. Beta has been reset to 0.8\n"},
    };
    for (const auto& [beta, end_score, line] : cases) {
        EXPECT_THAT(log_with(beta), HasSubstr(line));
        EXPECT_TRUE(has_cells(read_dataset("net-brcent"), {{end_score}, {2}, {end_score}})) << beta;
    }
    EXPECT_THAT(read_stack("net-brcount"), ElementsAre(Rows{{1, 1}, {2, 0}, {1, 1}}));
}

TEST_F(BetaReach, RelationsAreColumnsAndDirectionsAreMatrices) {
    write_stack("net", {rows_of(network(3, {{3, 1}}, Ties::directed)), rows_of(directed_path)},
                {.matrices = {"A", "B"}});
    // The empty options leave normalization on, so scores are divided by the 2 other nodes: node 1
    // in B gets (1 + 0.5) / 2 = 0.75.
    log_with("0.5", "");
    EXPECT_THAT(read_dataset("net-brcent").cdvn, ElementsAre("A", "B"));
    EXPECT_THAT(read_dataset("net-brcent").mdvn, ElementsAre("Out Beta Reach", "In Beta Reach"));
    EXPECT_THAT(read_stack("net-brcent"),
                ElementsAre(Rows{{0, 0.75}, {0, 0.5}, {0.5, 0}}, Rows{{0.5, 0}, {0, 0.5}, {0, 0.75}}));
    // The counts are arranged the other way round, with a matrix per relation and a column per
    // distance, and they follow outgoing ties only.
    EXPECT_THAT(read_stack("net-brcount"), ElementsAre(Rows{{0, 0}, {0, 0}, {1, 0}}, Rows{{1, 1}, {1, 0}, {0, 0}}));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Plays scripted dialog commands that derive matrices from shortest paths and from flows, then
 * compares the saved datasets and the log with values worked out by hand. A test writes its input
 * as the dataset net, runs a command through play, and reads the result back by name. The
 * fixture's helper serves the distance command; geodesic counts, the via-node cube and maximum
 * flows are scripted inside their own tests. Cells that are read back are addressed by node
 * numbers from 1.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class PathMatrices : public CommandTest {
protected:
    // The choices go in after the input name and before ok, so they may span several script lines
    // or be left out, which leaves a blank line in the script.
    Transcript distances(const std::string& choices = {}) {
        return play("command Distance1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

TEST_F(PathMatrices, DistancesWithTheirSummary) {
    write_dataset("net", {{0, 3, NA}, {0, 0, 1}, {0, 0, 0}});
    const Transcript t = distances();
    // The tie of value 3 counts as one step, so 1 reaches 3 in 2 steps. The reachable pairs have
    // lengths 1, 1 and 2, which average 4/3. Compactness sums the reciprocals over all 6 ordered
    // pairs: (1 + 1 + 1/2) / 6 = 0.417.
    EXPECT_TRUE(has_cells(read_dataset("net-Geo"), {{0, 1, 2}, {NA, 0, 1}, {NA, NA, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("Geodesic Frequencies"), {{2, 2.0 / 3}, {1, 1.0 / 3}}));
    EXPECT_THAT(t.log(), HasSubstr("Note: Data were dichotomized.\n\n"
                                   "Average distance (among reachable pairs)    = 1.333\n"
                                   "Distance-based cohesion (\"Compactness\")     = 0.417\n"));

    // One listed arc connects both directions here, so no pair is unreachable and the label loses
    // its "among reachable pairs".
    write_dataset("net", network(2, {{1, 2}}));
    EXPECT_THAT(distances().log(), HasSubstr("them.\nAverage distance                            = 1.000\n"));
    // Without ties there is no distance to average, so the line is left out of the log and the
    // frequency table has no rows.
    for (const int n : {1, 100}) {
        write_dataset("net", network(n, {}));
        const std::string log = distances().log();
        EXPECT_THAT(log, Not(HasSubstr("Average distance")));
        EXPECT_EQ(read_dataset("Geodesic Frequencies").nr(), 0);
        // A lone node has no pairs, whose compactness and breadth are missing.
        EXPECT_THAT(log, HasSubstr(n == 1 ? "(\"Compactness\")     = \n" : "(\"Compactness\")     = 0.000\n"));
        EXPECT_THAT(log, HasSubstr(n == 1 ? "(\"Breadth\") = \n" : "(\"Breadth\") = 1.000\n"));
    }
}

TEST_F(PathMatrices, NearnessTransformations) {
    write_dataset("net", network(4, {{1, 2}, {2, 3}}));
    // First rows for the path 1-2-3 with node 4 isolated, so n = 4 and the distances are 1 and 2.
    // Multiplicative gives 3/1 and 3/2, Additive 4-1 and 4-2, lin those over 3, and Exponential
    // 0.1 and 0.1 squared. The Freq Decay values fit one minus the share of the 3 others that are
    // at least as near: 1-1/3, then 1-2/3.
    const std::vector<std::pair<std::string, std::vector<double>>> first_rows{
        {"Multiplicative", {0, 3, 1.5, NA}},
        {"Additive", {NA, 3, 2, NA}},
        {"lin", {NA, 1, 2.0 / 3, NA}},
        {"Exponential\nset AttFactor = 0.1", {NA, 0.1, 0.01, NA}},
        {"Freq Decay", {1, 2.0 / 3, 1.0 / 3, 0}},
        {"", {0, 1, 2, NA}},
    };
    for (const auto& [choice, row] : first_rows) {
        distances("set NearnessTrans = " + choice);
        EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("net-Geo")).front()}), {row})) << choice;
    }
}

TEST_F(PathMatrices, TheTypeOfDataDecidesWhichPathIsBest) {
    // From node 1 to node 2 directly, in two steps, or in three.
    const auto routes = [](double direct, double detour, double longest) {
        return Rows{{0, direct, detour, longest, 0},
                    {0, 0, 0, 0, 0},
                    {0, detour, 0, 0, 0},
                    {0, 0, 0, 0, longest},
                    {0, longest, 0, 0, 0}};
    };
    // The last member is the number of steps on the winning path. Strengths take the weakest tie,
    // so 5 by the detour beats 4 and 1. Costs add up, so 1+1+1 = 3 beats 4 and 10. Probabilities
    // multiply, so 0.5 beats 0.7 x 0.7 = 0.49 and 0.75 cubed = 0.42.
    const std::vector<std::tuple<std::string, Rows, float>> cases{
        {"Strengths/Capacities", routes(4, 5, 1), 2},
        {"Costs/Distances", routes(4, 5, 1), 3},
        {"Probabilities", routes(0.5, 0.7, 0.75), 1},
    };
    for (const auto& [type, cells, edges] : cases) {
        write_dataset("net", cells);
        distances("set TypeData = " + type);
        EXPECT_EQ(read_dataset("net-Geo")(1, 2), edges) << type;
        // Node 2 has no outgoing ties, so nothing is reachable from it under any of the three
        // types.
        EXPECT_TRUE(read_dataset("net-Geo").isna(2, 1)) << type;
    }
    // A newly opened dialog still shows the type used in the last run.
    EXPECT_THAT(play("command Distance1Click\nget TypeData\nget AttFactor").values,
                ElementsAre("PROBABILITIES", "0.50000"));
}

TEST_F(PathMatrices, UnreadableChoicesAreAskedForAgain) {
    write_dataset("net", network(2, {}));
    for (const std::string choice :
         {"set TypeData = x", "set NearnessTrans = x", "set NearnessTrans = Exponential\nset AttFactor = x"}) {
        // Reading InputFn after ok works because the refused dialog stays open with its entries.
        const Transcript t = play("command Distance1Click\nset InputFn = net\n" + choice + "\nok\nget InputFn");
        EXPECT_THAT(t.messages.at(0), HasSubstr("Not a valid")) << choice;
        EXPECT_THAT(t.values, ElementsAre("net"));
    }
}

TEST_F(PathMatrices, GeodesicCountsOfEveryMatrix) {
    // In the ring, opposite nodes are joined by 2 geodesics and neighbours by 1. In the second
    // matrix the 2 is recoded to a tie and the missing cell makes none, so 1 -> 2 is its one path.
    // The diagonal counts 1 for each node.
    write_stack("net",
                {rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}})),
                 {{0, 2, 0, 0}, {0, 0, 0, NA}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
                {.matrices = {"Ring", "Arc"}});
    const Transcript t = play("command Geodesics1Click\nset InputFn = net\nok");
    EXPECT_THAT(read_stack("GeodesicsCount"),
                ElementsAre(Rows{{1, 1, 2, 1}, {1, 1, 1, 2}, {2, 1, 1, 1}, {1, 2, 1, 1}},
                            Rows{{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
    EXPECT_EQ(texts_of(read_dataset("GeodesicsCount").mdvn), (Texts{"Ring", "Arc"}));
    EXPECT_EQ(stored_type("GeodesicsCount"), datatype::smallintdt);
    EXPECT_THAT(t.messages, ElementsAre("WARNING: File net should only contain binary values."));
    EXPECT_GT(t.log().find("recoded to 1."), t.log().find("# of Geodesic Paths"));
    EXPECT_EQ(settings.LastDataset, "net");
}

TEST_F(PathMatrices, GeodesicCountsMayOutgrowSmallIntegers) {
    // Forty diamonds in a row.
    std::vector<std::pair<int, int>> arcs;
    // Each diamond has a top, two middle nodes and a bottom that is the next one's top, so 40 of
    // them take 3 x 40 + 1 = 121 nodes. Every diamond doubles the number of geodesics, giving
    // 2^40, a power of two that a float holds exactly.
    for (int top = 1; top < 121; top += 3)
        arcs.insert(arcs.end(), {{top, top + 1}, {top, top + 2}, {top + 1, top + 3}, {top + 2, top + 3}});
    write_dataset("net", network(121, arcs));
    EXPECT_THAT(play("command Geodesics1Click\nset InputFn = net\nok").messages, IsEmpty());
    EXPECT_EQ(read_dataset("GeodesicsCount")(1, 121), std::pow(2.0F, 40.0F));
}

TEST_F(PathMatrices, CubeHoldsTheSharesOfEachViaNode) {
    write_dataset("net", {{0, 1, 1, NA}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}});
    const Transcript t = play("command GeodesicCube1Click\nset InputFn = net\nok");
    // Two geodesics lead from 1 to 4, one through node 2 and one through node 3, so each via node
    // gets a share of 0.5. The cube's matrix number is the via node.
    EXPECT_THAT(t.log(), HasSubstr("\n\nVia node 2\n\n   0.0   0.0   0.0   0.5\n"));
    EXPECT_EQ(read_dataset("net-gCube", 3)(1, 4), 0.5);
}

TEST_F(PathMatrices, MaximumFlowsMarkSymmetricDataByTheirDiagonal) {
    // In the first case 0.6 counts as 1, which makes the data symmetric: 1 to 2 carries 2 directly
    // and 1 through node 3. In the second, missing and negative cells carry nothing, and 1 to 3
    // gets 1 + min(2, 5) = 3. The symmetric cases have a nonzero diagonal, the others a zero one.
    const std::vector<std::pair<Rows, Rows>> cases{
        {{{0, 2, 1}, {2, 0, 0.6}, {1, 1, 0}}, {{3, 3, 2}, {3, 3, 2}, {2, 2, 3}}},
        {{{0, 2, 1}, {NA, 0, 5}, {-1, 0, 0}}, {{0, 2, 3}, {0, 0, 5}, {0, 0, 0}}},
        {{{0, 0x1p40}, {0.4, 0}}, {{0, 0x1p40}, {0, 0}}},
        {{{0}}, {{1}}},
    };
    for (const auto& [capacities, flows] : cases) {
        write_dataset("net", capacities);
        play("command MaximumFlow1Click\nset Inputfn = net\nok");
        EXPECT_TRUE(has_cells(read_dataset("maximumflow"), flows));
    }
    write_dataset("net", network(250, {}));
    EXPECT_THAT(play("command MaximumFlow1Click\nok").log(), HasSubstr("Display suppressed"));
}

}  // namespace
}  // namespace kovalt::test

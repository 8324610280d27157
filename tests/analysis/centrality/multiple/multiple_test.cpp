/*
 * Checks centrality commands by writing a small network dataset, playing a scripted dialog and
 * comparing the saved scores and log text with values worked out by hand. The fixtures' helpers
 * turn option lines into such a script and hand back the log or the saved table. A dialog keeps
 * its settings between runs of one test, so the order of runs matters and a later script states
 * just what changes. The last test goes round the dialog and gives total_centrality a measure that
 * throws.
 */
#include <numbers>

#include "analysis/centrality/multiple/total_centrality.h"
#include "base/settings.h"
#include "core/columns.h"
#include "core/submatrix.h"
#include "core/vector_math.h"
#include "driver/command_test.h"
#include "graph/degrees.h"
#include "numeric/linear/no_convergence.h"
#include "support/datasets.h"
#include "support/node_lists.h"

namespace kovalt::test {
namespace {

using std::numbers::sqrt2;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::Not;
using testing::Pointwise;

const tsmat star = network(4, {{1, 2}, {1, 3}, {1, 4}});
const tsmat one_way_path = network(3, {{1, 2}, {2, 3}}, Ties::directed);

tsmat row_of(const tsmat& m, int i) { return submatrix(m, {i}, one2n(m.nc())); }

class MultipleMeasures : public CommandTest {
protected:
    // The options are script lines parted by newlines. The dataset net must be written before the
    // call; the scores land in net-cent, which the next run overwrites.
    std::string log_with(const std::string& options) {
        return play(fmt::format("command MultipleMeasuresNew1Click\nset InputFn = net\n{}\nok", options)).log();
    }
};

TEST_F(MultipleMeasures, AStarRawAndNormalized) {
    write_dataset("net", star);
    const std::string log = log_with("set BetaStr = 0.5\nset MaxSteps = 1");
    EXPECT_THAT(log,
                HasSubstr("is directed? NO\n\nValue of Beta was:                      0.5\nCentrality Measures\n"));
    const tsmat raw = read_dataset("net-cent");
    EXPECT_THAT(raw.cdvn, ElementsAre("Degree", "2local", "BonPwr", "1Step", "ARD", "Closeness", "Eigenvector",
                                      "Between", "2StepBet"));
    // With Beta 0.5 the power scores solve c = 3(1 + 0.5l) for the centre and l = 1 + 0.5c for a
    // leaf, which gives c = 18 and l = 10. Closeness is a sum of distances here, 3 for the centre
    // and 1 + 2 + 2 = 5 for a leaf, so a lower value is more central.
    EXPECT_TRUE(has_cells(row_of(raw, 1), {{3, 3, 18, 3, 3, 3, 1 / sqrt2, 3, 3}}));
    EXPECT_TRUE(has_cells(row_of(raw, 2), {{1, 3, 10, 1, 2, 5, 1 / std::sqrt(6), 0, 0}}));

    EXPECT_THAT(log_with("set Report = Normalized\nset Eigenvector = on"), ContainsRegex("eigenvalue was: +1.73205"));
    // Beta is still 0.5 from the first run, so the power score is again built on 18; 624 is 18² +
    // 3 · 10², the squared length of the raw scores. The 2local score stays 3 under normalization.
    EXPECT_TRUE(has_cells(row_of(read_dataset("net-cent"), 1),
                          {{1, 3, 4 * 18 / std::sqrt(624), 1, 1, 1, 1 / sqrt2 / 0.707, 1, 1}}));
}

TEST_F(MultipleMeasures, EachMatrixFillsTheColumnsOfItsKind) {
    write_stack("net", {rows_of(one_way_path), rows_of(network(3, {{1, 2}, {2, 3}}))});
    // The directed path has no cycle, so its largest eigenvalue is 0 and Beta falls to 0. The
    // undirected path has eigenvalue √2, and 0.995 / √2 = 0.70357.
    EXPECT_THAT(log_with("set MaxSteps = x"), ContainsRegex("YES\n\nValue of Beta was: +0\n.*Beta was: +0.70357"));
    const tsmat directed = read_dataset("net-cent");
    EXPECT_THAT(directed.cdvn,
                ElementsAre("OutDeg", "Indeg", "Out2local", "In2local", "OutBonPwr", "InBonPwr", "Out2Step", "In2Step",
                            "OutARD", "InARD", "OutClose", "InClose", "Between", "2StepBet", "Degree", "2local",
                            "BonPwr", "2Step", "ARD", "Closeness", "Eigenvector"));
    // Beta 0 makes the power scores equal the degrees. Nobody reaches node 1, and each of the two
    // missing distances counts as 3, the number of nodes, hence InClose 6. The columns for
    // undirected matrices stay NA in a directed one.
    EXPECT_TRUE(
        has_cells(row_of(directed, 1), {{1, 0, 1, 0, 1, 0, 2, 0, 1.5, 0, 3, 6, 0, 0, NA, NA, NA, NA, NA, NA, NA}}));
    EXPECT_EQ(getvbcn(directed, 2, "Between"), 1);

    // Ignoring direction turns the first matrix into the second, so both must get identical
    // scores.
    EXPECT_THAT(log_with("set GraphType = Undirected"), HasSubstr("Principal eigenvalue was:"));
    EXPECT_EQ(read_stack("net-cent")[0], read_stack("net-cent")[1]);
}

TEST_F(MultipleMeasures, DirectedEigenvectorsBelongToTheLargestEigenvalue) {
    write_dataset("net", network(4, {{1, 2}, {2, 3}, {3, 4}, {4, 2}}, Ties::directed));
    EXPECT_THAT(log_with("set Eigenvector = on"), ContainsRegex("eigenvalue was: +(1\n|1.00000|0.99999)"));
    const tsmat scores = read_dataset("net-cent");
    // Ax = x makes the four entries of the right eigenvector equal, so each is 1/2 at unit length.
    // In the left one node 1 gets nothing, having no incoming tie, and nodes 2 to 4 share the
    // length as 1/√3 each.
    EXPECT_NEAR(getvbcn(scores, 1, "OutEigen"), 0.5, 1e-6);
    EXPECT_NEAR(getvbcn(scores, 1, "InEigen"), 0, 1e-6);
    EXPECT_NEAR(getvbcn(scores, 2, "InEigen"), 1 / std::sqrt(3), 1e-6);
}

using OlderMultipleMeasures = CommandTest;

TEST_F(OlderMultipleMeasures, PercentagesOfAStarsCentre) {
    // The loop, the unequal weights, the missing cell and the one-way ties must all come down to a
    // plain undirected star.
    const tsmat valued_out_star = matrix_of({{5, 2, 0.3, 1}, {0, 0, NA, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    write_stack("net", {rows_of(valued_out_star), rows_of(network(4, {{3, 4}}))}, {.matrices = {"Star", "Pair"}});
    const std::string log = play("command MultipleMeasures1Click\nset InputFn = net\nok").log();
    const std::size_t second = log.find("Relation: Pair\n");
    EXPECT_THAT(log.substr(0, second), Not(HasSubstr("disconnected")));
    EXPECT_THAT(log.substr(second), HasSubstr("This network is disconnected."));

    const std::vector<double> leaf{100 / 3., 60, 0, 100 / std::sqrt(3)};
    EXPECT_TRUE(has_cells(read_dataset("Centrality"), {{100, 100, 100, 100}, leaf, leaf, leaf}));
    // Node 3 is 1 from node 4 and counts 4, the number of nodes, for both nodes it cannot reach: 3
    // / (1 + 4 + 4) = 1/3. An isolate has no closeness at all, so it gets NA rather than 0.
    const std::vector<double> isolate{0, NA, 0, 0}, partner{100 / 3., 100 / 3., 0, 100};
    EXPECT_TRUE(has_cells(read_dataset("Centrality", 2), {isolate, isolate, partner, partner}));
    EXPECT_THAT(read_dataset("Centrality").mdvn, ElementsAre("Star", "Pair"));
    EXPECT_EQ(settings.LastDataset, "Centrality");
}

// The columns of net-tcd are the drop in the summed scores when a node loses its ties, the node's
// own score, and the difference between them.
class TotalCentrality : public CommandTest {
protected:
    tsmat parts_with(const std::string& options) {
        play(fmt::format("command otalCentralitydecomposition1Click\nset InputFn = net\n{}\nok", options));
        return read_dataset("net-tcd");
    }
};

TEST_F(TotalCentrality, EveryMeasureAndVersionOnADirectedPath) {
    write_dataset("net", one_way_path);
    // For out-degree on 1 -> 2 -> 3 the sum is 2. Cutting off node 2 leaves 0, a drop of 2, of
    // which 1 is its own score and 1 is what it gave node 1.
    const std::pair<std::string, Rows> cases[] = {
        {"set BaseMeasure = Outdegree", {{1, 1, 0}, {2, 1, 1}, {1, 0, 1}}},
        {"set BaseMeasure = Out Reverse Closeness", {{3, 3, 0}, {5, 2, 3}, {3, 0, 3}}},
        {"set DirectedVersion = #1", {{3, 0, 3}, {5, 2, 3}, {3, 3, 0}}},
        {"set BaseMeasure = Indegree", {{1, 0, 1}, {2, 1, 1}, {1, 1, 0}}},
        {"set BaseMeasure = Betweenness", {{1, 0, 1}, {1, 1, 0}, {1, 0, 1}}},
        {"set BaseMeasure = In k-step Reach\nset MaxSteps = x", Rows(3, {0, 0, 0})},
        {"set MaxSteps = 2", {{2, 0, 2}, {3, 1, 2}, {2, 2, 0}}},
    };
    for (const auto& [further_option, expected] : cases)  // the form keeps the earlier ones
        EXPECT_TRUE(has_cells(parts_with(further_option), expected)) << further_option;
    // Row i holds what the others and i itself lose when i is cut off, here in two-step in-reach.
    // Row 2 reads 0, 1, 2, and its sum of 3 is the total in the last case above.
    EXPECT_TRUE(has_cells(read_dataset("net-tcdd"), {{0, 1, 1}, {0, 1, 2}, {0, 0, 2}}));
}

TEST_F(TotalCentrality, ASymmetricNetworkHalvesBetweennessAndScalesItsEigenvector) {
    write_dataset("net", star);
    // Each of the three leaf pairs counts once, so the centre scores 3. Cutting off a leaf leaves
    // one pair, a drop of 2.
    EXPECT_TRUE(has_cells(parts_with("set DirectedVersion = #1\nset BaseMeasure = Betweenness"),
                          {{3, 3, 0}, {2, 0, 2}, {2, 0, 2}, {2, 0, 2}}));

    // With m leaves the eigenvalue is the root of m: the centre scores that of m / 2, and each leaf that of 1 / 2.
    const auto sum_with = [](double leaves) { return std::sqrt(leaves / 2) + leaves / sqrt2; };
    // Losing a leaf turns the star of three into a star of two: about 3.346 - 2.414 = 0.932.
    // Losing the centre leaves no ties, so the whole sum goes.
    const double of_leaf = sum_with(3) - sum_with(2);
    EXPECT_THAT(extractcolumn(parts_with("set BaseMeasure = Left Eigenvector"), 1),
                Pointwise(FloatNear(1e-5), {sum_with(3), of_leaf, of_leaf, of_leaf}));
}

// On 1 -> 2 -> 3, out-degree that cannot be computed once node 1 has lost its ties and node 2 has not. Without its
// ties node 1 then seems to take all the others' scores along.
TEST(TotalCentralityKernel, AMeasureThatFailsScoresEveryNodeZeroThatTime) {
    const auto failing_outdegree = [](const tnodelist& graph) {
        tsvec scores = getoutdegree<float>(graph);
        // Scores are indexed from 1. The condition holds just when node 1 is cut off, since
        // cutting off node 2 leaves both scores at 0.
        if (scores[1] == 0 && scores[2] > 0) throw NoConvergence("No scores.");
        return scores;
    };
    const kovalt::TotalCentrality result = total_centrality(list_of({{2}, {3}, {}}), failing_outdegree);
    // Had the first computation worked, row 1 would read 1, 1, 0; scoring the failed one as zeros
    // raises the drop to 2.
    EXPECT_TRUE(has_cells(result.parts, {{2, 1, 1}, {2, 1, 1}, {1, 0, 1}}));
    EXPECT_TRUE(has_cells(result.contributions, {{1, 1, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_THAT(result.failures, ElementsAre("No scores."));
}

}  // namespace
}  // namespace kovalt::test

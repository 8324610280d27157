/*
 * Plays three betweenness commands on a line of four nodes, where the paths are few enough to
 * score by hand. Scores are read back from the saved dataset, and the log shows which parameter
 * values were really used. Plays within a test build on each other, because the form keeps its
 * earlier answers.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

using BetweennessVariants = CommandTest;

const tsmat line_of_four = network(4, {{1, 2}, {2, 3}, {3, 4}});

TEST_F(BetweennessVariants, ProximalCreditsTheFirstIntermediary) {
    write_dataset("net", {{0, 2, 0, NA}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}});
    const Transcript t = play("command ProximalBetweenness2Click\nset Inputfn = net\nok");
    // Node 2 comes first on the ways 1 to 3 and 1 to 4, node 3 on 2 to 4, which gives 0, 2, 1, 0.
    // The out-degrees add 1 to nodes 1 to 3; the valued tie counts once and the missing cell not
    // at all.
    EXPECT_TRUE(has_cells(read_dataset("net-ProxBet"), {{1}, {3}, {2}, {0}}));
    EXPECT_THAT(t.log(), HasSubstr("is the first intermediary."));

    play("command ProximalBetweenness2Click\nset IncludeOutdegree = off\nok");
    EXPECT_TRUE(has_cells(read_dataset("net-ProxBet"), {{0}, {2}, {1}, {0}}));
}

TEST_F(BetweennessVariants, DistanceWeightsAndTheValuesThatTheLogShows) {
    write_dataset("net", line_of_four);
    // Node 2 lies between 1 and 3 (two links) and 1 and 4 (three links), in both directions, hence
    // 4 unweighted. With beta 0.5 that is 2 * (0.5 + 0.25) = 1.5, and a cutoff of 2 leaves only
    // the first pair, hence 2. Text that is no number falls back to 1 for beta and 4 for the
    // cutoff.
    const std::vector<std::tuple<std::string, double, std::string>> cases{
        {"set BetaValue = 0.50", 1.5, "Value of Beta: +0.50\n"}, {"set BetaValue = half", 4, "Value of Beta: +1\n"},
        {"set Method = #2", 2, "than: +2 links long"},           {"set Cutoff = two", 4, "than: +4 links long"},
        {"set Method = #0", 4, "Do not weight\nOutput"},
    };
    for (const auto& [choice, score, line] : cases) {
        const Transcript t = play("command DistanceWeightedBetweenness1Click\nset InputFn = net\n" + choice + "\nok");
        EXPECT_THAT(t.log(), ContainsRegex(line));
        EXPECT_TRUE(has_cells(read_dataset("net-wbet"), {{0}, {score}, {score}, {0}})) << choice;
    }
}

TEST_F(BetweennessVariants, AttributeWeightsAreNormalizedWithoutTheMissingOnes) {
    write_stack("net", {rows_of(line_of_four), rows_of(network(4, {}))}, {.matrices = {"Work", "Play"}});
    write_dataset("traits", {{0, 1}, {0, 4}, {0, 4}, {0, NA}}, {.columns = {"Zero", "Age"}});
    const std::string open = "command AttributeWeightedBetweenness1Click\nset InputFn = net\n";
    play(open + "ok");
    EXPECT_TRUE(has_cells(read_dataset("net-awb"), {{0, 0}, {4, 0}, {4, 0}, {0, 0}}));
    EXPECT_EQ(texts_of(read_dataset("net-awb").cdvn), (Texts{"AWBWork", "AWBPlay"}));

    // Only the pair of nodes 1 and 3 has a weight.
    const std::vector<std::pair<std::string, double>> cases{
        {"set AttrFn = traits", 0},
        {"set Vars = Age", 2 * 4.0 / 9},
        {"set normalization = #2", 2 * 4.0 / 33},
        {"set normalization = #0\nset Method = Geometric mean", 2 * 2},
    };
    // Nodes 1 and 3 have ages 1 and 4. Divided by the mean of the present ages, 3, their product
    // is 4/9; divided by the root of the sum of squares, 1 + 16 + 16, it is 4/33. The geometric
    // mean of the raw ages is 2. Two directions double each.
    for (const auto& [choice, score] : cases) {
        play(open + choice + "\nok");
        EXPECT_TRUE(has_cells(read_dataset("net-awb"), {{0, 0}, {score, 0}, {0, 0}, {0, 0}})) << choice;
    }
    EXPECT_THAT(play(open + "set Dim = Row\nok").log(), HasSubstr("ERROR: The attribute has fewer values"));
}

}  // namespace
}  // namespace kovalt::test

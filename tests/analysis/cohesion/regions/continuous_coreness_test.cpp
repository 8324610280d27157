#include "analysis/cohesion/regions/continuous_coreness.h"

#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class ContinuousCorenessCommand : public CommandTest {
protected:
    Transcript run(const std::string& choices) {
        return play("command Coreness1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

/// A core of nodes 1 to 3, tied to each other and to the peripheral nodes 4 to 6, which share no tie.
tsmat core_and_periphery() {
    std::vector<std::pair<int, int>> ties{{1, 2}, {1, 3}, {2, 3}};
    for (int core = 1; core <= 3; ++core) {
        for (int outer = 4; outer <= 6; ++outer) ties.emplace_back(core, outer);
    }
    return network(6, ties);
}

TEST_F(ContinuousCorenessCommand, TheCoreScoresHighestAndIsRecommended) {
    write_dataset("net", core_and_periphery());
    for (const std::string algorithm : {"Minres", "Distance"}) {
        SCOPED_TRACE(algorithm);
        // "positive" in lower case is positive data all the same.
        const Transcript t = run("set Algorithm = " + algorithm + "\nset DataType = positive");
        const tsmat scores = read_dataset("net-Coreness");
        EXPECT_EQ(scores.title, "Multiplicative Coreness");
        EXPECT_GT(scores(1, 1), scores(4, 1));
        EXPECT_NEAR(scores(1, 1), scores(3, 1), 1e-3);
        EXPECT_THAT(t.log(), HasSubstr("Recommended core membership: top 3 nodes"));
        EXPECT_EQ(rows_of(read_dataset("net-CorenessPart")), (Rows{{1}, {1}, {1}, {0}, {0}, {0}}));
        EXPECT_EQ(read_dataset("Concentration").nr(), 5);
        EXPECT_EQ(read_dataset("expected").title, "Expected Values");
        if (algorithm == "Minres") {
            EXPECT_THAT(t.log(), Not(HasSubstr("Initial correlation")));
        } else {
            EXPECT_THAT(t.log(), HasSubstr("Optimization routine concluded in"));
        }
    }
}

TEST_F(ContinuousCorenessCommand, OneHugeCellLeavesEveryScoreANumber) {
    tsmat net = core_and_periphery();
    net(3, 4) = 9.9e36f;
    write_dataset("net", net);
    run("");
    const tsmat scores = read_dataset("net-Coreness");
    ASSERT_EQ(scores.nr(), 6);
    for (int i = 1; i <= scores.nr(); ++i) {
        EXPECT_TRUE(std::isfinite(scores(i, 1)) && !is_missing(scores(i, 1))) << i;
    }
    const tsmat expected = read_dataset("expected");
    for (const float cell : expected.cells()) EXPECT_FALSE(std::isnan(cell));
}

TEST_F(ContinuousCorenessCommand, AnAlgorithmOfNoKnownLetterIsRefusedForPositiveData) {
    write_dataset("net", core_and_periphery());
    EXPECT_THAT(play("command Coreness1Click\nset InputFn = net\nset Algorithm = Xyz\nset DataType = Positive\n"
                     "set OutputFn = refused\nok\ncancel")
                    .messages,
                ElementsAre("Algorithm must start with C, D, E or M: Xyz"));
    EXPECT_FALSE(HeaderFileExists("refused"));
    // Negative data take the difference model for it, and centre the scores.
    const Transcript t = run("set Algorithm = Xyz\nset DataType = Negative");
    const tsmat scores = read_dataset("net-Coreness");
    EXPECT_EQ(scores.title, "Difference Coreness");
    double sum = 0;
    for (int i = 1; i <= 6; ++i) sum += scores(i, 1);
    EXPECT_NEAR(sum, 0, 1e-5);
}

TEST_F(ContinuousCorenessCommand, AValidDiagonalIsFittedAsItStands) {
    // A large self-tie of the peripheral node 6 makes it the core once the diagonal counts as data; replaced by its
    // ties, it would stay behind the core.
    tsmat m = core_and_periphery();
    m(6, 6) = 25;
    write_dataset("net", m);
    run("set Algorithm = Distance\nset Diagonal = YES");
    const tsmat scores = read_dataset("net-Coreness");
    for (int node = 1; node <= 5; ++node) EXPECT_GT(scores(6, 1), scores(node, 1)) << node;
    run("set Algorithm = Distance\nset Diagonal = NO");
    EXPECT_LT(read_dataset("net-Coreness")(6, 1), read_dataset("net-Coreness")(1, 1));
}

TEST(PrepareCorenessData, MissingCellsAndTheDiagonal) {
    const Rows cells = {{NA, 1, NA}, {2, 5, 0}, {0, 3, NA}};
    // The diagonal is data: it is recoded as the other cells.
    tsmat valid = matrix_of(cells);
    EXPECT_TRUE(prepare_coreness_data(valid, true));
    EXPECT_TRUE(has_cells(valid, {{0, 1, 0}, {2, 5, 0}, {0, 3, 0}}));
    // Otherwise each node's ties sent and received replace it, the missing one counting as 0.
    tsmat replaced = matrix_of(cells);
    EXPECT_TRUE(prepare_coreness_data(replaced, false));
    EXPECT_TRUE(has_cells(replaced, {{3, 1, 0}, {2, 6, 0}, {0, 3, 3}}));
    // A missing diagonal that is replaced is no missing data.
    tsmat ties = matrix_of({{NA, 1}, {1, NA}});
    EXPECT_FALSE(prepare_coreness_data(ties, false));
    EXPECT_TRUE(has_cells(ties, {{2, 1}, {1, 2}}));
}

TEST(RecommendedCore, TheFirstLargestConcentrationAndItsNodes) {
    const tivec order(std::vector<int>{3, 1, 4, 2});
    const auto members = [](const RecommendedCore& core) {
        std::vector<int> by_node;
        for (int i = 1; i <= core.members.n(); ++i) by_node.push_back(core.members[i]);
        return by_node;
    };
    const RecommendedCore core = recommended_core(matrix_of({{0, 0, 0.2}, {0, 0, 0.9}, {0, 0, 0.9}}), order);
    EXPECT_EQ(core.size, 2);
    EXPECT_FLOAT_EQ(core.concentration, 0.9f);
    EXPECT_EQ(members(core), (std::vector<int>{1, 0, 1, 0}));
    const RecommendedCore none = recommended_core(matrix_of({{0, 0, NA}, {0, 0, NA}, {0, 0, NA}}), order);
    EXPECT_EQ(none.size, 4);
    EXPECT_EQ(none.concentration, -1e34);
    EXPECT_EQ(members(none), (std::vector<int>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Plays the symmetrize form and checks the saved matrix and the statistics in its log. Each test
 * writes its own input, symmetrize() adds the option lines it is given and presses OK, and the
 * result is read back from the input's name with "-Sym" added. The expected figures treat a
 * network as pairs of mirror cells and leave the diagonal out.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Symmetrize : public CommandTest {
protected:
    Transcript symmetrize(const std::string& name, const std::string& options = "") {
        return play(fmt::format("command Symmetrize1Click\nset InputFn = {}\n{}\nok", name, options));
    }
};

TEST_F(Symmetrize, ReportsEachMatrixAsItWasAndAsItIs) {
    // The cells of matrix 1 off the diagonal sum to 5, so its density is 5/6. Pairs 1-3 and 2-3
    // are equal and 1-2 is not, giving 66.67%. Two pairs hold a tie and one of them holds it both
    // ways, giving 50%.
    write_stack("net", {{{9, 1, 2}, {0, 0, 0}, {2, 0, 0}}, {{0, NA, 0}, {4, 0, 0}, {0, 0, 0}}},
                {{"Ida", "Jon", "Kim"}});
    const Transcript t = symmetrize("net");

    EXPECT_THAT(t.log(), HasSubstr("Method:                                 Maximum\n"));
    EXPECT_THAT(t.log(), HasSubstr("-\nMatrix 1\n" + std::string(80, '-') + R"(

Prior to symmetrizing...
  Density of the input matrix: 0.833333333333333
  Percentage of symmetric pairs was: 66.67%
  Calculated as the proportion of times x(i,j) = x(j,i)
  Percentage of reciprocated ties: 50.00%
  Calculated as |x->y AND x<-y|/|x->y OR x<-y|
)"));
    // Pair 1-2 is now 1 on both sides, so six cells sum to 6.
    EXPECT_THAT(t.log(), HasSubstr("Density of the symmetrized matrix: 1\n"));
    // One cell of matrix 2 is missing, so its density is 4/5. Pair 1-2 is then not compared, and
    // the other two pairs hold no tie, so the reciprocity lines are left out of the report.
    EXPECT_THAT(t.log(), HasSubstr("matrix: 0.8\n  Percentage of symmetric pairs was: 100.00%\n"
                                   "  Calculated as the proportion of times x(i,j) = x(j,i)\n\n\nMatrix 2\n"));
    EXPECT_EQ(read_stack("net-Sym"),
              (std::vector<Rows>{{{9, 1, 2}, {1, 0, 0}, {2, 0, 0}}, {{0, 4, 0}, {4, 0, 0}, {0, 0, 0}}}));
    EXPECT_THAT(read_dataset("net-Sym").cdvn, ElementsAre("Ida", "Jon", "Kim"));
    EXPECT_EQ(settings.LastDataset, "net-Sym");

    // Above, the missing cell took its partner's 4. With this option both cells of the pair become
    // missing.
    symmetrize("net", "set MissMethStr = Both missing");
    EXPECT_TRUE(has_cells(read_dataset("net-Sym", 2), {{0, NA, 0}, {NA, 0, 0}, {0, 0, 0}}));
}

TEST_F(Symmetrize, EveryMethodByNameOrKeyword) {
    // The pairs (upper, lower) are (2, 8), (3, 0) and (5, 5).
    write_dataset("net", {{0, 2, 3}, {8, 0, 5}, {0, 5, 0}});
    // Each triple holds the results for pairs 1-2, 1-3 and 2-3. Division gives 2/8 = 0.25 and
    // makes 3/0 missing; Difference is absolute, |2 - 8| = 6.
    const std::pair<std::string, std::array<double, 3>> cases[] = {
        {"Minimum", {2, 0, 5}},        {"avg", {5, 1.5, 5}},         {"Sum", {10, 3, 10}},
        {"Difference", {6, 3, 0}},     {"Product", {16, 0, 25}},     {"Division", {0.25, NA, 1}},
        {"bottom", {8, 0, 5}},         {"Upper Half", {2, 3, 5}},    {"Upper > Lower", {0, 1, 0}},
        {"upper >= lower", {0, 1, 1}}, {"Upper = Lower", {0, 0, 1}}, {"Upper < Lower", {1, 0, 0}},
        {"Upper <= Lower", {1, 0, 1}}, {"not", {1, 1, 0}},
    };
    for (const auto& [method, pairs] : cases) {
        symmetrize("net", "set SymMethod = " + method);
        const auto [a, b, c] = pairs;
        EXPECT_TRUE(has_cells(read_dataset("net-Sym"), {{0, a, b}, {a, 0, c}, {b, c, 0}})) << method;
    }
    // The last case typed the keyword "not"; the form remembers the method under its full name.
    EXPECT_THAT(play("command Symmetrize1Click\nget SymMethod").values, ElementsAre("Upper NOT EQUAL Lower"));
}

TEST_F(Symmetrize, EveryPairOfALargerNetworkMeetsItsMirrorImage) {
    constexpr int n = 70;
    Rows cells(n, Rows::value_type(n)), expected = cells;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            cells[i][j] = i * n + j;
            // Mirror cells add up to (i*n + j) + (j*n + i) = (i + j)(n + 1): cells 0,1 and 1,0
            // give 1 + 70 = 71. The diagonal keeps its value and is not doubled.
            expected[i][j] = i == j ? cells[i][j] : (i + j) * (n + 1);
        }
    }
    write_dataset("net", cells);
    // The values 0 to 4899 average 2449.5, and so does the diagonal, so leaving it out does not
    // move the mean.
    EXPECT_THAT(symmetrize("net", "set SymMethod = Sum").log(), HasSubstr("Density of the input matrix: 2449.5\n"));
    EXPECT_TRUE(has_cells(read_dataset("net-Sym"), expected));
}

TEST_F(Symmetrize, RefusalsWriteNothing) {
    write_dataset("net", {{0, 1}, {0, 0}});
    write_dataset("wide", {{0, 1, 1}});
    EXPECT_THAT(symmetrize("net", "set SymMethod = zip").messages, ElementsAre(HasSubstr("method: zip")));
    EXPECT_THAT(symmetrize("net", "set MissMethStr = zip").messages, ElementsAre(HasSubstr("missing values: zip")));
    // Comparing the whole transcript also shows that no report was logged.
    EXPECT_EQ(symmetrize("wide").text, "[message] ERROR: File wide does not contain a square matrix.\n");
    EXPECT_FALSE(HeaderFileExists("net-Sym") || HeaderFileExists("wide-Sym"));
}

TEST_F(Symmetrize, OneNodeHasNoPairsAndALargeNetworkIsNotPrinted) {
    write_dataset("one", Rows{{3}});
    const std::string log = symmetrize("one").log();
    EXPECT_THAT(log, Not(HasSubstr("input matrix")));
    // There is no cell off the diagonal to average, and 1E38 is printed in place of a density.
    EXPECT_THAT(log, HasSubstr("Density of the symmetrized matrix: 1E38\n"));

    // Two directed ties become four cells out of 251 * 250 = 62750, which is 6.3745E-5. The
    // density follows the statistics directly, with no matrix printed between them.
    write_dataset("large", network(251, {{1, 251}, {200, 7}}, Ties::directed));
    EXPECT_THAT(symmetrize("large").log(),
                HasSubstr("x<-y|\n\nDensity of the symmetrized matrix: 6.37450199203187E-5\n"));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks regression over the rows of a dataset, where a permutation shuffles the dependent among
 * the cases. One test calls the routines directly and works out 500 permutations again by textbook
 * least squares on replayed shuffles, so the proportions must agree exactly. The others play
 * Regression2Click as a script and read its log, messages and saved datasets. They share the staff
 * dataset, whose columns are chosen so that other selections meet a missing value, a constant or
 * an exact dependence.
 */
#include "analysis/hypotheses/regression/node_regression.h"

#include "analysis/hypotheses/textbook_regression.h"
#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(NodeRegression, ASeedGivesItsProportionsWithTiesInBothTails) {
    const Rows rows{{0, 3, 1}, {1, 1, 2}, {0, 2, 1}, {1, 5, 3}, {1, 2, 1}, {0, 1, 2}, {0, 4, 2}};
    const RegressionCases cases(matrix_of(rows));
    // Shuffling the dependent leaves the correlations among the independents as they are, so this
    // one inverse serves the observed fit and the tests under both seeds.
    const tdmat inverse = invert_independents(cases.correlations()).inverse;
    const std::vector<double> b = textbook_regression(rows);
    // The textbook result holds the slopes, then the intercept, then R-square: here b[2] is the
    // intercept and b[3] is R-square.
    EXPECT_THAT(node_regression(cases, inverse).b, Pointwise(DoubleNear(1e-12), {b[0], b[1], b[2]}));

    for (const int seed : {0, 431}) {
        ReplayedShuffles shuffles(7, seed);
        Tails slope{b[1]}, magnitude{std::abs(b[1])}, rsquare{b[3]};
        for (int t = 0; t < 500; ++t) {
            Rows dealt = rows;
            // Values are dealt from the untouched rows, while the order itself is never restarted
            // between permutations: each swap pass builds on the last one, as the tested routine
            // must do to reach the same counts.
            for (int q = 0; const int from : shuffles.swap_with_any()) dealt[q++][2] = rows[from][2];
            const std::vector<double> permuted = textbook_regression(dealt);
            slope.add(permuted[1]);
            magnitude.add(std::abs(permuted[1]));
            rsquare.add(permuted[3]);
        }
        const NodeRegressionTest test = test_node_regression(cases, inverse, 500, seed);
        // Entry 2 belongs to the second independent, whose slope is b[1]. The proportions are out
        // of the 500 permutations alone; the observed order is not counted as one more.
        EXPECT_THAT(test.coefficients[2], FieldsAre(slope.large / 500, slope.small / 500, magnitude.large / 500));
        EXPECT_EQ(test.rsquare_probability, rsquare.large / 500);
    }
}

class NodeRegressionCommand : public CommandTest {
protected:
    NodeRegressionCommand() {
        // Site is constant, Age has a missing value, and Mix is Rank + Pay / 10, as in 2 + 5 / 10
        // = 2.5 for the last row. The refusals below depend on these relations.
        write_dataset("staff",
                      {{1, 0, 5, 1, 0.1}, {3, 0, 5, 2, 0.3}, {2, 1, 5, NA, 1.2}, {4, 1, 5, 4, 1.4}, {5, 2, 5, 5, 2.5}},
                      {{"A", "B", "C", "D", "E"}, {"Pay", "Rank", "Site", "Age", "Mix"}});
    }

    Transcript regress(const std::string& lines) {
        // The caller's lines come after the defaults, so setting a field again overrides it, and
        // the closing ok runs the command.
        return play(
            "command Regression2Click\nset InputDep = staff\nset DepCol = 1\nset InputInd = staff\n"
            "set IndCol = 2\n" +
            lines + "\nok");
    }
};

TEST_F(NodeRegressionCommand, ReportsAndSaves) {
    // r = 4 / sqrt(2.8 * 10). Without permutations there are no probabilities.
    EXPECT_THAT(regress("set NoPerms = 0").log(), HasSubstr(R"(
Determinant = 1.00000000

NOTE: All probabilities based on randomization tests.


MODEL FIT

        Adjusted                One-Tailed
R-square R-square    F Value   Probability
-----------------    -------   -----------
   0.571    0.429      4.000


REGRESSION COEFFICIENTS

                 Un-stdized    St'dized  Proportion  Proportion  Proportion
 Independent    Coefficient Coefficient    As Large    As Small  As Extreme
 ----------- -------------- ----------- ----------- ----------- -----------
   Intercept       1.857143    0.000000
        Rank       1.428571    0.755929

Regression coefficients saved as dataset Coefs)"));
    // The slope is 4 / 2.8 = 10 / 7 and the intercept 3 - 0.8 * 10 / 7 = 13 / 7. The dataset has
    // the slope first, whereas the log starts with the intercept.
    EXPECT_TRUE(has_cells(read_dataset("Coefs"), {{10 / 7.}, {13 / 7.}}));
    EXPECT_EQ(texts_of(read_dataset("Coefs").rdvn), (Texts{"Rank", "Intercept"}));
    EXPECT_TRUE(has_cells(read_dataset("RegCorr"), {{1, 0.755929}, {0.755929, 1}}));
    EXPECT_EQ(texts_of(read_dataset("RegInv").cdvn), (Texts{"Rank", "Pay"}));
    EXPECT_EQ(stored_type("RegInv"), datatype::singledt);
    // The last case has Rank 2: observed 5, predicted (13 + 2 * 10) / 7 = 33 / 7, and 2 / 7 left
    // over.
    EXPECT_THAT(rows_of(read_dataset("PredVals"))[4], Pointwise(DoubleNear(1e-6), {5., 33 / 7., 2 / 7.}));
}

TEST_F(NodeRegressionCommand, PicksItsColumnsByLabel) {
    // Each button's choice is closed by its own ok. The dependent is picked first here but comes
    // last in RegCorr, after the independents.
    regress("click SpeedButton8\nset ulabels = Mix\nok\nclick SpeedButton7\nset ulabels = Pay|Rank\nok");
    EXPECT_EQ(texts_of(read_dataset("RegCorr").cdvn), (Texts{"Pay", "Rank", "Mix"}));
}

TEST_F(NodeRegressionCommand, AConstantDependentTiesEverywhere) {
    // Site is 5 in every row, so each permutation gives the observed slope of 0 again, and the tie
    // counts in all three proportions.
    EXPECT_THAT(
        regress("set DepCol = 3").log(),
        HasSubstr("    0.000000\n        Rank       0.000000    0.000000       1.000       1.000       1.000\n"));
}

TEST_F(NodeRegressionCommand, RefusalsShowTheLogAndSaveNoCoefficients) {
    write_dataset("two", {{1, 2, 7}, {3, 5, 4}});
    const std::string division = "ERROR: Division by zero in Regression routine.";
    const std::string two = "set InputDep = two\nset InputInd = two\n";
    // The rows that save nothing come first, since nothing in the loop deletes RegCorr once a run
    // has saved it. In the dataset of two cases, one independent leaves 2 - 1 - 1 = 0 residual
    // degrees of freedom, and columns 2 and 3 correlate at exactly -1.
    const std::tuple<std::string, std::string, bool> table[] = {
        {"set InputInd = two", "ERROR: Independent and dependent variables are not the same size.", false},
        {"set IndCol = 2 4", "This routine does not yet handle missing values.", false},
        {"set IndCol = 9", "ERROR: staff has no column 9.", false},
        {"set IndCol = 2 3", division, false},
        {"set IndCol = NONE", division, false},
        {"set IndCol = 1 2 5", "Error: Pivot cell is zero.  Already saved in this run: RegCorr.", true},
        {two + "set IndCol = 2", division + "  Already saved in this run: RegCorr, RegInv.", true},
        {two + "set IndCol = 2 3", division + "  Already saved in this run: RegCorr.", true},
    };
    for (const auto& [lines, message, saves_correlations] : table) {
        const Transcript t = regress(lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.log(), Not(HasSubstr("saved")));
        EXPECT_EQ(HeaderFileExists("RegCorr"), saves_correlations) << lines;
    }
    EXPECT_EQ(regress("set RandomSeed = x").text, "[message] Not a valid small integer: x\n");
    EXPECT_FALSE(HeaderFileExists("Coefs"));
}

TEST_F(NodeRegressionCommand, ARefusedNumberEndsTheCommandBeforeItTakesTheOutputNames) {
    // The output names are set before the bad seed, yet the next run shows the defaults for them,
    // while InputInd and IndCol keep what the refused run was given.
    const Transcript refused = regress("set OutputR = mine\nset OutputP = guesses\nset RandomSeed = x");
    EXPECT_THAT(refused.messages, ElementsAre("Not a valid small integer: x"));
    const Transcript t = play("command Regression2Click\nget InputInd\nget IndCol\nget OutputR\nget OutputP\nok");
    EXPECT_THAT(t.values, ElementsAre("staff", "2", "Coefs", "PredVals"));
    EXPECT_TRUE(HeaderFileExists("Coefs"));
    EXPECT_FALSE(HeaderFileExists("mine") || HeaderFileExists("guesses"));
}

TEST_F(NodeRegressionCommand, LimitsThePermutationsAndCanSkipThePredictions) {
    settings.OutputDir = ".";
    // Both a text that is no number and 50000 end up as 32768. NONE as the output turns the
    // predictions off and is not taken as a dataset name.
    const Transcript t = regress("set NoPerms = x\nget NoPerms\nset NoPerms = 50000\nget NoPerms\nset OutputP = NONE");
    EXPECT_THAT(t.values, ElementsAre("32768", "32768"));
    EXPECT_TRUE(HeaderFileExists("Coefs"));
    EXPECT_FALSE(HeaderFileExists("NONE"));
}

}  // namespace
}  // namespace kovalt::test

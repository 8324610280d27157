/*
 * Checks permutation tests for the logistic regression of a network by replaying them from the
 * same seed with a plain refit for each relabelling, then drives two dialog commands through
 * scripts and reads back their logs, messages and saved datasets. In the replay the dependent is
 * relabelled while the covariates stay put, and the observed fit counts as the first of the fits.
 * A separate test covers the covariates built from ties or from node attributes, which one of the
 * dialogs can add to its list.
 */
#include "analysis/hypotheses/regression/logistic_qap.h"

#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/regression/dyadic_covariates.h"
#include "base/random.h"
#include "driver/command_test.h"
#include "numeric/regression/logistic_regression.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// The fit of y, relabelled by p, on the covariates over the dyads where nothing is missing.
LogisticFit plain_fit(const tsmat& y, const std::vector<tsmat>& xs, const ReplayedShuffles::Order& p) {
    const int n = y.nr();
    std::vector<std::vector<float>> rows;
    std::vector<float> ys;
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            const float value = y(p[j] + 1, p[k] + 1);
            std::vector<float> row{1};
            for (const tsmat& x : xs) row.push_back(x(j + 1, k + 1));
            if (j == k || value > 1e37f || std::ranges::any_of(row, [](float v) { return v > 1e37f; })) continue;
            rows.push_back(row);
            ys.push_back(value);
        }
    }
    tsmat design(static_cast<int>(rows.size()), static_cast<int>(xs.size()) + 1);
    tsvec dependent(static_cast<int>(ys.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::ranges::copy(rows[r], design.row(static_cast<int>(r) + 1).begin());
        dependent[static_cast<int>(r) + 1] = ys[r];
    }
    return FitLogisticRegression(dependent, design, {.needfit = false});
}

TEST(LogisticQap, CountsTheObservedFitAsTheFirstOfThePermutations) {
    tsmat y = random_network(8, 0.4, Ties::directed, 5);
    tsmat x = random_network(8, 0.5, Ties::directed, 6);
    tsmat valued = random_network(8, 0.5, Ties::directed, 7);
    valued(2, 3) = 3, valued(4, 1) = -1;
    x(5, 6) = NA;
    y(1, 7) = NA;
    constexpr int fits = 40;
    for (const TrackedStatistic tracked : {TrackedStatistic::betas, TrackedStatistic::t_statistics}) {
        RandSeed = 3;
        const LogisticQapTables tables = RunLogisticQAPRegression(y, {x, valued}, {"x", "v"}, tracked, fits, false);
        ReplayedShuffles shuffles(8, 3);
        std::vector<Tails> tails;
        const LogisticFit observed = plain_fit(y, {x, valued}, shuffles.order());
        for (int v = 1; v <= 3; ++v) {
            tails.push_back(
                {tracked == TrackedStatistic::betas ? observed.beta[v] : observed.beta[v] / observed.se[v]});
        }
        // The observed fit takes the first of the 40 places, so 39 relabellings are drawn, and
        // relabelling t is found in row t + 1 of the history.
        for (int t = 1; t < fits; ++t) {
            const LogisticFit fit = plain_fit(y, {x, valued}, shuffles.swap_with_later());
            EXPECT_FLOAT_EQ(tables.history(t + 1, 2), fit.beta[2]) << t;
            // A fit that does not converge keeps its row in the history but is left out of both
            // tails and of their count, so the denominator below can be smaller than 40.
            if (!fit.convergence) continue;
            for (int v = 1; v <= 3; ++v) {
                tails[v - 1].add(tracked == TrackedStatistic::betas ? fit.beta[v] : fit.beta[v] / fit.se[v]);
            }
        }
        // The two proportions stand one column further right when t-statistics are tracked.
        const int large = tracked == TrackedStatistic::betas ? 8 : 9;
        for (int v = 2; v <= 3; ++v) {
            SCOPED_TRACE(v);
            EXPECT_FLOAT_EQ(tables.coefficients(v, large), (tails[v - 1].large + 1) / (tails[v - 1].count + 1));
            EXPECT_FLOAT_EQ(tables.coefficients(v, large + 1), (tails[v - 1].small + 1) / (tails[v - 1].count + 1));
        }
        EXPECT_FLOAT_EQ(tables.coefficients(2, 1), observed.beta[2]);
        // Of the 56 cells off the diagonal, x lacks one and y another, which leaves 54.
        EXPECT_EQ(tables.fit(1, 4), 8 * 7 - 2);
    }
}

TEST(LogisticQap, OneFitHasEveryProportionOneAndAMissingTHasNone) {
    const tsmat y = random_network(6, 0.5, Ties::directed, 1);
    RandSeed = 1;
    const LogisticQapTables alone = RunLogisticQAPRegression(y, {random_network(6, 0.5, Ties::directed, 2)}, {"x"},
                                                             TrackedStatistic::betas, 1, false);
    EXPECT_EQ(alone.history.nr(), 1);
    const double b = alone.coefficients(2, 1);
    EXPECT_THAT(rows_of(alone.coefficients)[1],
                Pointwise(FloatNear(1e-5), std::vector<double>{b, std::exp(b), 1, 0, b, b, b, 1, 1}));
    EXPECT_EQ(alone.fit(1, 5), 1);

    // A covariate that is 0 throughout has no standard error, so no t and nothing to judge it by.
    RandSeed = 1;
    const LogisticQapTables flat =
        RunLogisticQAPRegression(y, {tsmat(6, 6)}, {"flat"}, TrackedStatistic::t_statistics, 10, false);
    for (const int column : {3, 4, 9, 10}) EXPECT_TRUE(is_missing(flat.coefficients(2, column))) << column;
}

TEST(LogisticQap, FitsOfTheInterceptAloneTieInTheirLikelihood) {
    // A relabelling moves the missing cell with the others, so every fit has the same cases in another order.
    tsmat y = random_network(7, 0.4, Ties::directed, 3);
    for (const bool gap : {false, true}) {
        if (gap) y(2, 5) = NA;
        const LogisticQapTables tables =
            RunLogisticQAPRegression(y, {}, {}, TrackedStatistic::t_statistics, 200, false, 9);
        // Cases summed in another order can give likelihoods that are equal on paper but differ in
        // the last digits. The proportion comes out as 1 only if such fits count as ties; a bare
        // comparison could leave some of the 200 out.
        EXPECT_FLOAT_EQ(tables.fit(1, 3), 1) << gap;
        EXPECT_FLOAT_EQ(tables.fit(1, 5), 200) << gap;
    }
}

TEST(DyadicCovariates, BuildRelationalAndAttributeEffects) {
    const tsmat path = matrix_of({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
    EXPECT_TRUE(
        has_cells(relational_covariate(path, RelationalEffect::reciprocity), {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_TRUE(
        has_cells(relational_covariate(path, RelationalEffect::transitivity), {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));
    // Each cell off the diagonal takes the sum of its column without the diagonal and the gaps: 3
    // + 1 = 4 for the first, 2 + 0 = 2 for the second and 1 for the third. The diagonal keeps its
    // 7s.
    EXPECT_TRUE(has_cells(
        relational_covariate(matrix_of({{7, 2, NA}, {3, 7, 1}, {1, 0, 7}}), RelationalEffect::preferential_attachment),
        {{7, 2, 1}, {4, 7, 1}, {4, 2, 7}}));
    const tsvec a{1, 3, NA};
    // The third node has no value, so its row, its column or both go missing. Differences are row
    // less column: 1 - 3 = -2 in cell (1, 2). The diagonal is 0 for sender and receiver even at
    // that node, but missing there for the effects that compare two values.
    const std::pair<AttributeEffect, Rows> table[] = {
        {AttributeEffect::sender, {{0, 1, 1}, {3, 0, 3}, {NA, NA, 0}}},
        {AttributeEffect::receiver, {{0, 3, NA}, {1, 0, NA}, {1, 3, 0}}},
        {AttributeEffect::same_category, {{1, 0, NA}, {0, 1, NA}, {NA, NA, NA}}},
        {AttributeEffect::absolute_difference, {{0, 2, NA}, {2, 0, NA}, {NA, NA, NA}}},
        {AttributeEffect::difference, {{0, -2, NA}, {2, 0, NA}, {NA, NA, NA}}},
        {AttributeEffect::squared_difference, {{0, 4, NA}, {4, 0, NA}, {NA, NA, NA}}},
    };
    for (const auto& [effect, cells] : table) EXPECT_TRUE(has_cells(attribute_covariate(a, effect), cells));
}

class LogisticQapCommand : public CommandTest {
protected:
    LogisticQapCommand() {
        write_dataset("ties", {{0, 2, 0, 1}, {1, 0, -1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}});
        write_dataset("likes", {{0, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 1, 0}});
        write_dataset("traits", {{1}, {2}, {2}, {5}}, {{}, {"Age"}});
    }

    Transcript regress(const std::string& lines) {
        return play("command LRQAPLogisticRegression1Click\nset inputdep = ties\nset InputInd = likes\n" + lines +
                    "\nok");
    }
};

TEST_F(LogisticQapCommand, ReportsSavesAndLeavesNoPredictedValuesLine) {
    const Transcript t = regress("set noperms = 20\nset randomseed = 7");
    EXPECT_THAT(t.log(), AllOf(HasSubstr("Overall fit of the logistic regression model"),
                               HasSubstr("LR Coefficients & Permutation Results (T-stats used in permutations)"),
                               ContainsRegex("\nDependent variable: +ties\n"), Not(HasSubstr("Predicted values:"))));
    const tsmat fit = read_dataset("ties-fit");
    EXPECT_EQ(fit(1, 4), 12);
    EXPECT_EQ(read_dataset("history").nr(), 20);
    EXPECT_EQ(texts_of(read_dataset("ties-coef").rdvn), (Texts{"Intercept", "likes"}));
}

// The observed coefficients do not depend on the seed, so only the permutation figures can tell
// the clocks apart: clock 5 twice must give one table and clock 6 another.
TEST_F(LogisticQapCommand, ASeedThatIsNoNumberComesFromTheClock) {
    regress("clock 5\nset noperms = 30\nset randomseed = any");
    const tsmat first = read_dataset("ties-coef");
    regress("clock 5\nset noperms = 30\nset randomseed = any");
    EXPECT_TRUE(has_cells(read_dataset("ties-coef"), rows_of(first)));
    regress("clock 6\nset noperms = 30\nset randomseed = any");
    EXPECT_FALSE(has_cells(read_dataset("ties-coef"), rows_of(first)));
}

TEST_F(LogisticQapCommand, ADependentThatIsNoNetworkIsRefusedAndNothingSaved) {
    write_dataset("wide", {{0, 1, 0, 1}, {1, 0, 0, 0}});
    const Transcript t =
        play("command LRQAPLogisticRegression1Click\nset inputdep = wide\nset InputInd = likes\nset noperms = 5\nok");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: Matrix is not square."));
    EXPECT_FALSE(DatasetDimensions("wide-fit"));
    EXPECT_FALSE(DatasetDimensions("history"));
}

TEST_F(LogisticQapCommand, NegativeAndLargeValuesBecomeZeroAndOne) {
    // With the dependent 0/1, the fit equals that of the cleaned network given directly.
    write_dataset("clean", {{0, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}});
    // With a single fit no relabelling enters the figures, so the comparison rests on the recoding
    // alone: the 2 in ties becomes 1 and the -1 becomes 0, which gives the clean network cell for
    // cell.
    regress("set noperms = 1");
    const tsmat first = read_dataset("ties-coef");
    play("command LRQAPLogisticRegression1Click\nset inputdep = clean\nset InputInd = likes\nset noperms = 1\nok");
    EXPECT_TRUE(has_cells(read_dataset("clean-coef"), rows_of(first)));
}

TEST_F(LogisticQapCommand, SymmetricDataReadTheLowerHalfInBothHalves) {
    write_dataset("lower", {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 1, 0}});
    write_dataset("sym", {{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}});
    // Both runs have the same seed and covariate, so their tables agree when the empty upper half
    // of the first network is filled from its lower half, which makes it equal to the second.
    const std::string options =
        "\nset InputInd = likes\nset datatype = Symmetric (undirected)\nset noperms = 30\nset randomseed = 4\nok";
    play("command LRQAPLogisticRegression1Click\nset inputdep = lower" + options);
    const tsmat from_lower = read_dataset("lower-coef");
    play("command LRQAPLogisticRegression1Click\nset inputdep = sym" + options);
    EXPECT_TRUE(has_cells(read_dataset("sym-coef"), rows_of(from_lower)));
}

TEST_F(LogisticQapCommand, TheAddButtonsSaveCovariatesAndListThem) {
    const Transcript t = play(
        "command LRQAPLogisticRegression1Click\nset inputdep = ties\nset InputInd = likes\nset Source = likes\n"
        "set Effect = Reciprocity\nclick AddBtn\nset attribfn = traits\nset AttribSource = Age\n"
        "set AttribEffect = homophily (difference)\nclick AttribAddBtn\nget InputInd\nset noperms = 1\nok");
    // Each button adds its covariate to the end of the list under the name it is saved by.
    // Reciprocity is likes with rows and columns exchanged, and the difference is the row's Age
    // less the column's: 1 - 5 = -4 at the end of the first row.
    EXPECT_THAT(t.values, ElementsAre("likes|likes-Reciprocity|Age homophily (difference)"));
    EXPECT_TRUE(has_cells(read_dataset("likes-Reciprocity"), {{0, 1, 0, 0}, {1, 0, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("Age homophily (difference)"),
                          {{0, -1, -1, -4}, {1, 0, 0, -3}, {1, 0, 0, -3}, {4, 3, 3, 0}}));
    EXPECT_THAT(t.log(), HasSubstr("likes-Reciprocity"));
}

TEST_F(LogisticQapCommand, RefusalsShowTheLogAndAMessage) {
    write_dataset("full", {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}});
    write_dataset("pair", {{0, 1}, {1, 0}});
    // This network has a 1 in each cell off the diagonal, which is enough to make it constant
    // although its diagonal is 0.
    const Transcript constant = regress("set inputdep = full");
    EXPECT_THAT(constant.messages, ElementsAre("Dependent variable is a constant."));
    EXPECT_THAT(constant.logs, SizeIs(1));
    const Transcript dropped = regress("set InputInd = likes|pair|absent||\nset noperms = 1");
    EXPECT_THAT(dropped.log(), AllOf(HasSubstr("Matrix pair not the same size as the previous one.\n"),
                                     HasSubstr("Unable to open absent\n")));
    const Transcript none = play("command LRQAPLogisticRegression1Click\nset InputInd =\nclick AddBtn");
    EXPECT_THAT(none.messages, ElementsAre("Need to select a source variable."));
}

TEST_F(LogisticQapCommand, NetworkTendenciesModelANetworkOnItsOwnEffects) {
    write_dataset("bigger", random_network(9, 0.4, Ties::directed, 3));
    // The covariate is written again with 9 nodes, since the 4 by 4 one from the constructor would
    // not match the larger dependent.
    write_dataset("likes", random_network(9, 0.4, Ties::directed, 4));
    const Transcript t = play(ShowNetworkTendencies,
                              "set inputdep = bigger\nset CheckListBox1 = Reciprocity|Cyclical Closure\n"
                              "set InputInd = likes\nset noperms = 10\nset Fitfn = f\nset CoefFn = c\nok");
    EXPECT_THAT(t.log(), HasSubstr("LR Coefficients & Permutation Results (betas used in the permutations)"));
    // The terms come in the order intercept, ticked effects, listed covariates. Unlike the other
    // dialog, this one leaves no history behind.
    EXPECT_EQ(texts_of(read_dataset("c").rdvn), (Texts{"Intercept", "Reciprocity", "Cyclical Closure", "likes"}));
    EXPECT_FALSE(HeaderFileExists("history"));
}

}  // namespace
}  // namespace kovalt::test

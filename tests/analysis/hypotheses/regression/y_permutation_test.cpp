/*
 * Checks regression on networks in which permutations relabel the nodes of the independents
 * against a fixed dependent, together with the normal equations and running sums beneath it. The
 * direct tests build the cases of every permutation again, fit them by textbook least squares and
 * expect the same proportions for the same seed. Sparse networks are held to the result of a pass
 * over every cell, for the observed fit to the bit. The command tests play
 * QAPRegressionwmissing1Click and read its tables, saved datasets and refusals.
 */
#include "analysis/hypotheses/regression/y_permutation.h"

#include "analysis/hypotheses/regression/normal_equations.h"
#include "analysis/hypotheses/regression/valued_network.h"
#include "analysis/hypotheses/textbook_regression.h"
#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

// Fits cases whose last value is the dependent. There must be at least one, since the first gives
// the number of variables, and the values are narrowed to float before they are summed.
RegressionFit fit(const Rows& cases) {
    RegressionSums sums(static_cast<int>(cases.front().size()) - 1);
    for (const auto& values : cases) sums.add(std::vector<float>(values.begin(), values.end()));
    return SolveRegressionNormalEquations(sums);
}

TEST(NormalEquations, GiveTheShortestSolutionWhateverTheScale) {
    // Coefficients are listed as slopes and then the intercept. Where many solutions fit, the
    // table names the one expected: with x2 = 2 * x1 and y = 1 + 5 * x1, the slopes 2.5 and 1.25
    // give each variable an equal share once its spread is counted, and 2.5 * 1 + 1.25 * 2 + 1 = 6
    // for the second case. A constant dependent has no variation to explain, so its R-square is
    // NA.
    const struct {
        const char* name;
        Rows cases;
        std::vector<double> coefficients;
        double rsquare;
    } table[] = {
        {"intercept only", {{1}, {2}, {6}}, {3}, 0},
        {"constant dependent", {{1, 0.1f}, {2, 0.1f}, {4, 0.1f}}, {0, 0.1f}, NA},
        {"far from zero", {{1e6, 1}, {1e6 + 1, 3}, {1e6 + 2, 2}}, {0.5, 2 - 0.5 * (1e6 + 1)}, 0.25},
        {"unlike scales", {{0, 0, 1}, {0x1p30, 0, 2}, {0, 1, 4}, {0x1p31, 1, 6}}, {0x1p-30, 3, 1}, 1},
        {"one twice the other, sharing in units of their spreads",
         {{0, 0, 1}, {1, 2, 6}, {3, 6, 16}},
         {2.5, 1.25, 1},
         1},
        {"constant independent, whose part the intercept takes", {{2, 4}, {2, 6}, {2, 5}}, {0, 5}, 0},
        {"a full set of dummies", {{1, 0, 3}, {0, 1, 6}, {1, 0, 3}}, {-1.5, 1.5, 4.5}, 1},
    };
    for (const auto& [name, cases, coefficients, rsquare] : table) {
        SCOPED_TRACE(name);
        EXPECT_THAT(fit(cases).coefficients, Pointwise(DoubleNear(1e-9), coefficients));
        EXPECT_NEAR(fit(cases).rsquare, rsquare, 1e-12);
    }
}

// The passes over every cell keep their sums in registers, by a path for each number of variables up to four and
// another beyond; each must give the sums of add, to the bit.
TEST(RegressionSums, SummedManyAtATimeTheyAreThoseOfOneAtATime) {
    for (int variables = 1; variables <= 6; ++variables) {
        SCOPED_TRACE(variables);
        std::vector<std::vector<float>> cases;
        // Some cases come again and again, and are added as runs: whole numbers, and others whose sums round.
        std::vector<std::int64_t> repeats;
        for (int c = 0; c < 200; ++c) {
            std::vector<float> values;
            for (int v = 0; v < variables; ++v) {
                const double value = std::sin(c * 1.7 + v) * 1e3 + v;
                // Even cases are whole numbers and odd ones keep their fractions. As every fifth
                // case is repeated, case 0 is a run of whole numbers and case 5 a run whose sums
                // round.
                values.push_back(static_cast<float>(c % 2 == 0 ? std::round(value) : value));
            }
            cases.push_back(values);
            // Forty cases come 300 times and 160 once, which makes 12160 additions for the sums
            // taken one at a time.
            repeats.push_back(c % 5 == 0 ? 300 : 1);
        }
        // The last variable is the dependent, so there is one independent fewer than variables,
        // and none at all in the first round.
        RegressionSums one(variables - 1), many(variables - 1);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            for (std::int64_t r = 0; r < repeats[c]; ++r) one.add(cases[c]);
        }
        // Split in two, as a caller may sum some cases before others.
        const auto add_part = [&](std::size_t first, std::size_t last) {
            // The callback is given an add that takes a function from a variable's index to its
            // value, and a count of repeats. It is generic so that each path can pass an add of
            // its own type.
            many.add_each([&](auto add) {
                for (std::size_t c = first; c < last; ++c) add([&](std::size_t v) { return cases[c][v]; }, repeats[c]);
            });
        };
        add_part(0, 70);
        // The second part must carry on from the state the first one left; starting afresh would
        // round differently even if the totals were nearly the same.
        add_part(70, cases.size());
        EXPECT_EQ(many.cases(), one.cases());
        for (int v = 1; v <= variables; ++v) {
            EXPECT_EQ(many.mean(v), one.mean(v));
            // Only w up to v is asked for, which covers each pair of variables once, the dependent
            // included.
            for (int w = 1; w <= v; ++w) EXPECT_EQ(many.codeviation(v, w), one.codeviation(v, w)) << v << w;
        }
    }
}

// Lists the cases of one permutation: the independents are read at the relabelled row and column,
// the dependent in place. The order counts from 0 and the matrices from 1, hence the added ones.
Rows cases_under(const DyadicModel& model, const ReplayedShuffles::Order& p) {
    Rows cases;
    for (int i = 1; i <= model.dependent.nr(); ++i) {
        for (int j = 1; j <= model.dependent.nr(); ++j) {
            std::vector<double> values;
            for (const tsmat& x : model.independents) values.push_back(x(p[i - 1] + 1, p[j - 1] + 1));
            values.push_back(model.dependent(i, j));
            // Missing cells hold a huge number, so the largest value shows whether any variable is
            // missing. As the gaps of the independents move with the labels, the number of cases
            // can differ from one permutation to the next.
            if (std::ranges::max(values) < 1e37 && (i != j || model.diagonal == Diagonal::included)) {
                cases.push_back(values);
            }
        }
    }
    return cases;
}

// Compares a run of 300 permutations with its replay. The model must have exactly two
// independents, since the results are matched by position: two slopes, the intercept, then
// R-square.
void expect_replayed(const DyadicModel& model) {
    ReplayedShuffles shuffles(model.dependent.nr(), 77);
    std::vector<Tails> tails;
    for (const double x : textbook_regression(cases_under(model, shuffles.order()))) tails.push_back({x});
    for (int t = 0; t < 300; ++t) {
        // Every permutation starts again from the identity and makes one pass of swaps, whereas
        // the generator goes on. Without the restart the orders would pile up and the proportions
        // would differ.
        const auto permuted = textbook_regression(cases_under(model, shuffles.restart().swap_with_any()));
        for (std::size_t k = 0; k < tails.size(); ++k) tails[k].add(permuted[k]);
    }
    const YPermutationResults results = mrqap_by_y_permutation(model, 300, 77);
    // The loop puts the intercept after the slopes to match the order of the textbook
    // coefficients.
    for (int k = 0; const auto& c : {results.independents[0], results.independents[1], results.intercept}) {
        EXPECT_NEAR(c.value, tails[k].observed, 1e-12);
        EXPECT_EQ(c.as_large, tails[k].large / 300);
        // The counter moves on here, in the last use of the entry. The proportions are out of 300,
        // so the observed order is not counted.
        EXPECT_EQ(c.as_small, tails[k++].small / 300);
    }
    EXPECT_NEAR(results.rsquare, tails[3].observed, 1e-12);
    EXPECT_EQ(results.rsquare_probability, tails[3].large / 300);
}

TEST(YPermutation, ASeedGivesItsProportionsWithTiesInBothTails) {
    const auto net = [](unsigned seed) { return random_network(7, 0.4, Ties::directed, seed); };
    for (const Diagonal diagonal : {Diagonal::excluded, Diagonal::included}) {
        DyadicModel model{net(1), {net(2), net(3)}, diagonal};
        // Values on the diagonal make the included and the excluded diagonal give different fits.
        model.dependent(2, 2) = model.independents[0](3, 3) = 2;
        expect_replayed(model);
        // This gap lies on the diagonal, so it drops a case just when the diagonal is included.
        // The next two gaps are off it, one in the dependent and one in an independent.
        model.independents[1](4, 4) = NA;
        expect_replayed(model);
        model.dependent(1, 2) = model.independents[0](5, 3) = NA;
        expect_replayed(model);
    }
}

// Complete sparse networks are relabelled at the cost of their ties, also when the first case is a tie and the values
// are measured from 1; with a missing cell, over every cell.
// The observed sums of sparse networks come from their ties alone; the fit must be that of every cell, to the bit.
TEST(YPermutation, TheObservedFitOfSparseValuedNetworksIsThatOfEveryCell) {
    const int n = 60;
    const auto valued = [&](unsigned seed) {
        tsmat m = valued_sparse_network(n, seed);
        // The first case is cell (1, 1) when the diagonal is included and (1, 2) when it is not;
        // the network helper has already set the latter to 0.
        m(1, 1) = 0;
        return m;
    };
    // The first case all 0, or a tie of one network, so that the cells no network stores are measured from it.
    for (const auto& [diagonal, first_tie] : {std::pair{Diagonal::excluded, false},
                                              {Diagonal::included, false},
                                              {Diagonal::excluded, true},
                                              {Diagonal::included, true}}) {
        SCOPED_TRACE(testing::Message() << (diagonal == Diagonal::excluded) << first_tie);
        DyadicModel model{valued(1), {valued(2), valued(3)}, diagonal};
        // Ties on the diagonal must enter the sums or be left out of them, according to the model.
        model.independents[0](4, 4) = model.dependent(5, 5) = 3;
        // The tie goes into whichever cell is the first case under this diagonal, and into one
        // network only.
        if (first_tie) model.independents[1](1, diagonal == Diagonal::excluded ? 2 : 1) = 1.3f;
        RegressionSums sums(2);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (i != j || diagonal == Diagonal::included) {
                    // The last value is the dependent. Adding row after row sets the rounding that
                    // the results below must repeat exactly.
                    sums.add(
                        std::vector{model.independents[0](i, j), model.independents[1](i, j), model.dependent(i, j)});
                }
            }
        }
        const RegressionFit every_cell = SolveRegressionNormalEquations(sums);
        const YPermutationResults results = mrqap_by_y_permutation(model, 0, 1);
        EXPECT_EQ(results.observations, sums.cases());
        EXPECT_EQ(results.rsquare, every_cell.rsquare);
        // Counted from 1, the two slopes are 1 and 2 and the intercept is 3.
        EXPECT_EQ(results.intercept.value, every_cell.coefficients[3]);
        for (int l = 0; l < 2; ++l) EXPECT_EQ(results.independents[l].value, every_cell.coefficients[l + 1]);
    }
}

TEST(YPermutation, SparseNetworksGiveWhatEveryCellGives) {
    const auto net = [](unsigned seed) { return random_network(50, 0.04, Ties::directed, seed); };
    DyadicModel model{net(4), {net(5), net(6)}};
    expect_replayed(model);
    // Now the first cell off the diagonal is a tie in the dependent and in one independent, so
    // that the empty cells lie below the first case and not level with it.
    model.dependent(1, 2) = model.independents[0](1, 2) = 1;
    expect_replayed(model);
    // One missing cell makes the set of cases depend on the permutation, so the ties alone no
    // longer give the sums.
    model.independents[1](4, 9) = NA;
    expect_replayed(model);
}

class YPermutationCommand : public CommandTest {
protected:
    YPermutationCommand() {
        // Off the diagonal, and where x is known: x = 0 0 1 1 2 against y = 1 3 2 4 5.
        write_dataset("y", {{7, 1, 3}, {2, 7, 4}, {5, 9, 7}}, {{"Ann", "Bob", "Cy"}});
        write_dataset("x", {{0, 0, 0}, {1, 0, 1}, {2, NA, 0}});
    }

    Transcript regress(const std::string& lines) {
        return play("command QAPRegressionwmissing1Click\nset InputDep = y\nset InputInd = x\n" + lines + "\nok");
    }
};

TEST_F(YPermutationCommand, ReportsAndSaves) {
    // Asking for 11 permutations performs 10. The proportions of 1.000 and deviations of 0.000
    // show that, to the printed digits, all ten gave the observed coefficients, so ties count in
    // both tails.
    EXPECT_THAT(regress("set NoPerms = 11\nset RandomSeed = 0").log(), HasSubstr(R"(
Independent variables:                  X


Number of valid observations among the X variables = 5

N = 5

Number of permutations performed: 10


MODEL FIT

R-square Adj R-Sqr Probability    # of Obs
-------- --------- ----------- -----------
   0.571     0.429       1.000           5


REGRESSION COEFFICIENTS

              Un-stdized     Stdized               Proportion  Proportion
 Independent Coefficient Coefficient Significance    As Large    As Small     Std Dev
 ----------- ----------- ----------- ------------ ----------- ----------- -----------
   Intercept    1.857143    0.000000        1.000       1.000       1.000       0.000
           X    1.428571    0.755929        1.000       1.000       1.000       0.000

Expected values saved as dataset mrqap-predicted
Valid observations saved as dataset mrqap-valid
)"));
    const tsmat expected = read_dataset("mrqap-predicted");
    // A valid cell holds (13 + 10x) / 7, so x = 2 in row 3, column 1 gives 33 / 7. The diagonal
    // shows y's 7, and the cell where x is missing is NA, although y has a value there.
    EXPECT_TRUE(has_cells(expected, {{7, 13 / 7., 13 / 7.}, {23 / 7., 7, 23 / 7.}, {33 / 7., NA, 7}}));
    EXPECT_EQ(texts_of(expected.cdvn), (Texts{"Ann", "Bob", "Cy"}));
    // Ones mark the five cells that entered the fit; the diagonal and the cell missing in x are 0.
    EXPECT_TRUE(has_cells(read_dataset("mrqap-valid"), {{0, 1, 1}, {1, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(stored_type("mrqap-valid"), datatype::bytedt);
    EXPECT_EQ(settings.LastDataset, "y");
}

TEST_F(YPermutationCommand, TooFewPermutationsGiveTheSimpleTable) {
    const auto simple_table = HasSubstr(R"(
R-square   Adj R-Sqr    # of Obs
-------- ----------- -----------
   0.571       0.429           5


REGRESSION COEFFICIENTS

              Un-stdized Standardized
 Independent Coefficient  Coefficient
 ----------- ----------- ------------
   Intercept    1.857143     0.000000
           X    1.428571     0.755929
)");
    EXPECT_THAT(regress("set NoPerms = 2").log(), simple_table);
    // The stop is pressed before the run starts, so the 1000 permutations are cut short and the
    // log falls back on the table without probabilities.
    press_stop();
    EXPECT_THAT(regress("set NoPerms = 1000").log(), simple_table);
}

TEST_F(YPermutationCommand, AnExactFitIsNoIllConditionedMatrix) {
    Rows x(4, std::vector<double>(4)), y = x;
    for (int cell = 0; cell < 16; ++cell) {
        const double value = 0.1 + 0.7 * cell + 1e5 * (cell % 3);
        x[cell / 4][cell % 4] = static_cast<float>(value);
        // y is 3x + 0.1 rounded to single precision, so the residuals are no more than rounding,
        // and R-square prints as 1.000 over the 12 cells off the diagonal.
        y[cell / 4][cell % 4] = static_cast<float>(3 * static_cast<float>(value) + 0.1);
    }
    write_dataset("x", x);
    write_dataset("y", y);
    const Transcript t = regress("set NoPerms = 5\nset RandomSeed = 1");
    EXPECT_THAT(t.messages, IsEmpty());
    // A permutation may keep the fit exact, so the probability need not be 0.
    EXPECT_THAT(t.log(), ContainsRegex("\n   1\\.000     1\\.000       0\\.[0-9]{3}          12\n"));
}

// The three known cells, (1, 2), (1, 3) and (2, 1), have the same places in x and y. Node 1 has
// two of them in its row, node 2 one and node 3 none, so any relabelling other than the identity
// matches at most two, too few for a fit.
TEST_F(YPermutationCommand, CountsThePermutationsThatLeaveTooFewCases) {
    write_dataset("y", {{0, 1, 3}, {2, 0, NA}, {NA, NA, 0}});
    write_dataset("x", {{0, 0, 2}, {1, 0, NA}, {NA, NA, 0}});
    ReplayedShuffles shuffles(3, 5);
    int moved = 0;
    // An order that is still sorted is the identity, which keeps all three cases. The others are
    // the ones the log must count as skipped, out of the 60 that 61 asks for.
    for (int t = 0; t < 60; ++t) moved += !std::ranges::is_sorted(shuffles.restart().swap_with_any());
    EXPECT_THAT(
        regress("set NoPerms = 61\nset RandomSeed = 5").log(),
        HasSubstr(fmt::format("observations: {}\n\n\nNumber of permutations performed: {}\n", moved, 60 - moved)));
}

TEST_F(YPermutationCommand, RefusalsEndWithAMessageAndNoResult) {
    write_dataset("wide", {{0, 1, 2}, {1, 0, 2}});
    write_dataset("pair", {{0, 1}, {2, 0}});
    write_dataset("flat", tsmat(3, 3, 0.1f));
    // The refusals cover the shapes, the data and the typed values. pair has just two cells off
    // the diagonal, too few for a fit, and flat is a dependent without any variation. A Diagonal
    // that is not a boolean also ends the run, even though its message speaks of a default.
    const std::pair<std::string, std::string> table[] = {
        {"set InputDep = wide", "ERROR: QAP may only be used on square matrices."},
        {"set InputInd = x pair", "Not all X matrices are the same size."},
        {"set InputInd = absent", "Dataset ABSENT not found."},
        {"set InputDep = pair\nset InputInd = pair", "There are only 2 valid observations."},
        {"set InputDep = flat", "Ill-conditioned matrix. Cannot complete computation."},
        {"set NoPerms = many", "Not a valid integer: many"},
        {"set RandomSeed = 1.5", "Not a valid integer: 1.5"},
        {"set Diagonal = maybe", "Warning: maybe is not a boolean. Default selected."},
    };
    for (const auto& [lines, message] : table) {
        const Transcript t = regress(lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    EXPECT_FALSE(HeaderFileExists("mrqap-predicted") || HeaderFileExists("mrqap-valid"));
}

TEST_F(YPermutationCommand, PickedIndependentsSurviveUntilTheNextRun) {
    write_dataset("my ties", {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}});
    // The names chosen through the button replace the x that regress has set. With the diagonal
    // there are 9 cells, less the one missing in x, so N is 8.
    const Transcript first = regress("choose x.##h|my ties.##h\nclick SpeedButton2\nset Diagonal = Yes");
    // Nothing is set again here: the same N and the second name in the log show that the picks and
    // the Diagonal setting were kept.
    const Transcript second = play("command QAPRegressionwmissing1Click\nok");
    EXPECT_THAT(first.log(), HasSubstr("N = 8\n"));
    EXPECT_THAT(second.log(), AllOf(HasSubstr("N = 8\n"), HasSubstr("/MY TIES ")));
}

}  // namespace
}  // namespace kovalt::test

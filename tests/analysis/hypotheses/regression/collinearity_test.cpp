/*
 * Checks what happens when an independent is determined by the others and the intercept: its tests
 * are left missing or blank, a note names it, and the rest is fitted as if it were not there. The
 * first test works on the sums of cases directly, and the others run whole regression commands.
 * Much of the expected output comes from a textbook regression of y on xa alone, to which the
 * commands add a constant or a copy of xa. A node-level regression whose independents are all
 * determined is refused after the note.
 */
#include "analysis/hypotheses/regression/collinearity.h"

#include "analysis/hypotheses/textbook_regression.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

// The dependent is the last value of a case, so the number of independents is the width less one.
// There must be at least one case.
RegressionSums sums_of(const Rows& cases) {
    RegressionSums sums(static_cast<int>(cases.front().size()) - 1);
    for (const auto& values : cases) sums.add(std::vector<float>(values.begin(), values.end()));
    return sums;
}

// Each case holds the independents and then a dependent, which plays no part. The rank counts the independents that
// the data determine besides the intercept.
TEST(Collinearity, AnIndependentIsDeterminedWhereTheOthersAndTheInterceptGiveItWhateverItsScale) {
    const struct {
        const char* name;
        Rows cases;
        std::vector<bool> determined;
        // The rank is not the number of independents left undetermined. In a copy beside another,
        // both copies are determined, yet together they still count once, so the rank is 2 with a
        // single false; dummies that add up to one give rank 1 with none.
        int rank;
    } table[] = {
        {"independent", {{0, 1, 3}, {1, 0, 2}, {1, 1, 5}, {2, 0, 1}}, {false, false}, 2},
        {"constant", {{0, 4, 3}, {1, 4, 2}, {1, 4, 5}, {2, 4, 1}}, {false, true}, 1},
        {"a copy beside another", {{0, 0, 1, 3}, {1, 1, 0, 2}, {1, 1, 1, 5}, {2, 2, 0, 1}}, {true, true, false}, 2},
        {"a sum of two others",
         {{0, 1, 1, 3}, {1, 0, 1, 2}, {1, 1, 2, 5}, {2, 0, 2, 1}, {3, 1, 4, 4}},
         {true, true, true},
         2},
        {"dummies that add up to one", {{1, 0, 3}, {0, 1, 2}, {1, 0, 5}, {0, 1, 1}}, {true, true}, 1},
        {"millions times another, far from zero",
         {{1e6, 0, 3}, {2e6 + 1e6, 2, 2}, {1e6 + 1e6, 1, 5}, {4e6 + 1e6, 4, 1}},
         {true, true},
         1},
        {"nearly but not quite a multiple", {{0, 0, 3}, {1, 2.001f, 2}, {2, 4, 5}, {3, 6, 1}}, {false, false}, 2},
    };
    for (const auto& [name, cases, determined, rank] : table) {
        EXPECT_EQ(determined_independents(sums_of(cases)), determined) << name;
        EXPECT_EQ(independent_rank(sums_of(cases)), rank) << name;
    }
}

// y on xa, where xc is 1 in every cell off the diagonal (the intercept again) and xdup a copy of xa.
class CollinearCommand : public CommandTest {
protected:
    CollinearCommand() {
        write_dataset("y", y_);
        write_dataset("xa", xa_);
        write_dataset("xdup", xa_);
        write_dataset("xc", {{0, 1, 1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 0}});
        const std::vector<double> fit = textbook_regression(cases_of(y_));
        // Off the diagonal xa is 0 or 1 in ten cells each. The intercept is the mean of y where xa
        // is 0, 15 / 10 = 1.5, the slope is 33 / 10 - 1.5 = 1.8, and R-square is 16.2 / 100.8,
        // about 0.161.
        slope_ = fit[0], intercept_ = fit[1], rsquare_ = fit[2];
    }

    /// The cases of y on xa: the cells off the diagonal where y is present.
    Rows cases_of(const Rows& y) const {
        Rows cases;
        for (std::size_t i = 0; i < y.size(); ++i) {
            for (std::size_t j = 0; j < y.size(); ++j) {
                if (i != j && !is_missing(y[i][j])) cases.push_back({xa_[i][j], y[i][j]});
            }
        }
        return cases;
    }

    /// Of y on xa alone over the 20 cells off the diagonal, by its closed form: the intercept and one independent.
    double adjusted_on_xa() const { return 1 - (1 - rsquare_) * 19 / 18; }

    /// The prediction of y on xa alone off the diagonal, and the diagonal as given.
    Rows predicted_on_xa(double diagonal) const {
        // The copy of xa serves for its shape alone, as each cell is overwritten. The diagonal is
        // a parameter because the commands differ there: Double Dekker leaves it missing, the
        // older methods write 0.
        Rows expected = xa_;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            for (std::size_t j = 0; j < expected.size(); ++j)
                expected[i][j] = i == j ? diagonal : intercept_ + slope_ * xa_[i][j];
        }
        return expected;
    }

    const Rows y_{{0, 3, 0, 6, 3}, {0, 0, 3, 0, 3}, {6, 0, 0, 3, 0}, {3, 3, 0, 0, 6}, {0, 6, 3, 0, 0}};
    const Rows xa_{{0, 1, 0, 1, 0}, {0, 0, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}};
    double slope_ = 0, intercept_ = 0, rsquare_ = 0;
};

const std::string one_note =
    "xc is collinear with the other independents and the intercept: its coefficient is not defined because of "
    "singularities.";

TEST_F(CollinearCommand, DoubleDekkerGivesTheFitOfTheOthersAndLeavesTheDeterminedUntested) {
    const auto regress = [&](const std::string& independents) {
        return play("command NewSemiPartiallingMRQAP1Click\nset inputdep = y\nset InputInd = " + independents +
                    "\nset noperms = 20\nset randomseed = 3\nok");
    };
    const Transcript constant = regress("xa|xc");
    EXPECT_THAT(constant.log(), HasSubstr("\n" + one_note + "\n"));
    // The adjustment must count xa alone. With 19 / 18 the result is about 0.114; counting xc as a
    // second independent would make it 19 / 17 and about 0.062.
    EXPECT_NEAR(read_dataset("y-mrfit")(1, 2), adjusted_on_xa(), 1e-6);
    // The constant's part is the intercept's; the intercept row is 0 beside its coefficient.
    EXPECT_TRUE(has_cells(read_dataset("y-mrpred"), predicted_on_xa(NA)));
    const tsmat c = read_dataset("y-mrcoef");
    EXPECT_NEAR(c(1, 1), slope_, 1e-5);
    EXPECT_FALSE(is_missing(c(1, 3)) || is_missing(c(1, 6)));
    // The first row is taken from the output itself, so the comparison tests just the rows of xc
    // and the intercept. The indices of expected start at 0, those of c at 1.
    Rows expected = rows_of(c);
    expected[1] = {0, 0, NA, NA, NA, NA};
    expected[2] = {intercept_, 0, 0, 0, 0, 0};
    EXPECT_TRUE(has_cells(c, expected));

    const Transcript copy = regress("xa|xdup");
    EXPECT_THAT(copy.log(), HasSubstr("\nxa and xdup are collinear with the other independents and the intercept: "
                                      "their coefficients are not defined because of singularities.\n"));
    // The copies count once.
    EXPECT_NEAR(read_dataset("y-mrfit")(1, 2), adjusted_on_xa(), 1e-6);
    EXPECT_TRUE(has_cells(read_dataset("y-mrpred"), predicted_on_xa(NA)));
    const tsmat shared = read_dataset("y-mrcoef");
    // How the slope is split between two copies is not determined, but their sum is, so the sum is
    // what can be tested.
    EXPECT_NEAR(shared(1, 1) + shared(2, 1), slope_, 1e-5);
    EXPECT_NEAR(shared(3, 1), intercept_, 1e-5);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 3; j <= 6; ++j) EXPECT_TRUE(is_missing(shared(i, j))) << i << " " << j;
    }
}

TEST_F(CollinearCommand, DoubleDekkerFitsAndTestsTheOthersAsIfTheDeterminedWereNotThere) {
    // Where most cells are missing, a permuted fit has far fewer cases than the observed one, often as few as its
    // T-statistic (tracked by default) needs, no more.
    Rows gaps(y_.size(), std::vector<double>(y_.size(), NA));
    for (const auto& [i, j] : {std::pair{0, 1}, {0, 4}, {1, 2}, {2, 1}, {2, 4}, {3, 0}, {4, 1}}) gaps[i][j] = y_[i][j];
    write_dataset("ygaps", gaps);
    const auto regress = [&](const std::string& independents) {
        play("command NewSemiPartiallingMRQAP1Click\nset inputdep = ygaps\nset InputInd = " + independents +
             "\nset noperms = 500\nset randomseed = 5\nok");
        // Both runs write to the same output datasets, so the results are read before the next run
        // replaces them.
        return std::pair{rows_of(read_dataset("ygaps-mrfit")), rows_of(read_dataset("ygaps-mrcoef")).front()};
    };
    const auto [fit, xa] = regress("xa");
    const Rows cases = cases_of(gaps);
    ASSERT_EQ(cases.size(), 7U);
    const double rsquare = textbook_regression(cases)[2];
    // Seven cases with one independent give the factor (7 - 1) / (7 - 1 - 1).
    EXPECT_NEAR(fit[0][1], 1 - (1 - rsquare) * 6 / 5, 1e-6);

    // The same seed gives the same permutations, so the tests of xa must agree as well as its
    // coefficient. A permuted fit on 3 cases leaves 3 - 2 = 1 degree of freedom for xa and the
    // intercept; counting xc would leave 0 and no T-statistic.
    const auto [with_fit, with_xa] = regress("xa|xc");
    EXPECT_THAT(with_fit[0], Pointwise(DoubleNear(1e-6), fit[0]));
    EXPECT_THAT(with_xa, Pointwise(DoubleNear(1e-6), xa));
}

TEST_F(CollinearCommand, TheOlderMethodsAdjustRSquareForTheRankOfTheIndependents) {
    for (const std::string handler :
         {"QAPRegressionwmissing1Click", "DekkerPartialling1Click", "FullPartialling1Click"}) {
        for (const std::string independents : {"xa xc", "xa xdup"}) {
            SCOPED_TRACE(handler + " " + independents);
            // The table of significances, and the simpler one, whose column is wider.
            for (const auto& [permutations, width] : {std::pair{"20", 10}, std::pair{"1", 12}}) {
                const Transcript t = play("command " + handler + "\nset InputDep = y\nset InputInd = " + independents +
                                          "\nset NoPerms = " + permutations + "\nset RandomSeed = 3\nok");
                // The inner braces take the last argument as the width of the adjusted value.
                // R-square itself stays about 0.161 with either pair, since a determined
                // independent explains nothing more.
                EXPECT_THAT(t.log(), HasSubstr(fmt::format("\n{:8.3f}{:{}.3f}", rsquare_, adjusted_on_xa(), width)));
            }
        }
    }
}

TEST_F(CollinearCommand, TheOlderMethodsGiveTheFitOfTheOthersAndLeaveTheDeterminedUntested) {
    const std::string table_rows = R"(   Intercept    {:.6f}    0.000000)";
    for (const std::string handler :
         {"QAPRegressionwmissing1Click", "DekkerPartialling1Click", "FullPartialling1Click"}) {
        SCOPED_TRACE(handler);
        const Transcript t = play("command " + handler +
                                  "\nset InputDep = y\nset InputInd = xa xc\nset NoPerms = 20\nset RandomSeed = 3\nok");
        // These commands print the names of variables in capitals, so the note is changed to
        // match.
        EXPECT_THAT(t.log(), HasSubstr("\n" + std::string(one_note).replace(0, 2, "XC") + "\n"));
        EXPECT_THAT(t.log(), HasSubstr(fmt::format(fmt::runtime(table_rows), intercept_)));
        // Nothing beside its coefficients.
        EXPECT_THAT(t.log(), ContainsRegex("\n +XC +0\\.000000 +0\\.000000 *\n"));
        EXPECT_THAT(t.log(), ContainsRegex("\n +XA +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+"));
        EXPECT_TRUE(has_cells(read_dataset("mrqap-predicted"), predicted_on_xa(0)));
    }
}

TEST_F(CollinearCommand, LogisticQapGivesAConstantCovariatesPartToTheInterceptAndLeavesItUntested) {
    write_dataset("ties", {{0, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}});
    write_dataset("likes", {{0, 1, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 0}});
    write_dataset("ones", {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}});
    const auto regress = [&](const std::string& covariates) {
        return play("command LRQAPLogisticRegression1Click\nset inputdep = ties\nset InputInd = " + covariates +
                    "\nset noperms = 20\nset randomseed = 7\nok");
    };
    const Transcript t = regress("likes|ones");
    EXPECT_THAT(t.log(), HasSubstr("ones is collinear with the other independents and the intercept: its coefficient "
                                   "is not defined because of singularities."));
    const tsmat both = read_dataset("ties-coef");
    ASSERT_EQ(both.nr(), 3);
    // By hand: 2 ties in the 6 dyads that likes leaves 0, and 5 in its 6 others.
    EXPECT_NEAR(both(1, 1), std::log(0.5), 1e-3);
    // The odds of a tie are 2 / 4 where likes is 0 and 5 / 1 where it is 1, so the coefficient of
    // likes is log(5 / 0.5). The intercept is the first row here, not the last as in the other
    // commands.
    EXPECT_NEAR(both(2, 1), std::log(10.0), 1e-3);
    EXPECT_FALSE(is_missing(both(2, 4)));
    Rows expected = rows_of(both);
    // The constant keeps a coefficient of 0 and, beside it, 1, which is exp(0). The rest of its
    // row is missing.
    expected[2] = std::vector<double>(both.nc(), NA);
    expected[2][0] = 0, expected[2][1] = 1;
    EXPECT_TRUE(has_cells(both, expected));

    // The intercept and likes are tested as in the fit without the constant, whatever its value.
    regress("likes");
    // The fit without a constant is copied out here because the runs in the loop overwrite
    // ties-coef.
    const Rows alone = rows_of(read_dataset("ties-coef"));
    write_dataset("fives", {{0, 5, 5, 5}, {5, 0, 5, 5}, {5, 5, 0, 5}, {5, 5, 5, 0}});
    for (const std::string constant : {"ones", "fives"}) {
        regress("likes|" + constant);
        const Rows with = rows_of(read_dataset("ties-coef"));
        for (const int j : {0, 1, 2}) {
            EXPECT_NEAR(with[0][j], alone[0][j], 1e-4) << constant << " " << j;
            EXPECT_NEAR(with[1][j], alone[1][j], 1e-4) << constant << " " << j;
        }
    }
}

TEST_F(CollinearCommand, NodeLevelRegressionNamesTheDeterminedBeforeItRefuses) {
    // Mix is Pay / 10 + Rank, for example 2 / 10 + 1 = 1.2 for C, so any one of the three columns
    // follows from the other two. ALL takes in Pay although it is also the dependent.
    write_dataset("staff", {{1, 0, 0.1}, {3, 0, 0.3}, {2, 1, 1.2}, {4, 1, 1.4}, {5, 2, 2.5}},
                  {{"A", "B", "C", "D", "E"}, {"Pay", "Rank", "Mix"}});
    const Transcript t = play(
        "command Regression2Click\nset InputDep = staff\nset DepCol = 1\nset InputInd = staff\nset IndCol = ALL\nok");
    EXPECT_THAT(t.log(), HasSubstr("Pay, Rank and Mix are collinear with the other independents and the intercept: "
                                   "their coefficients are not defined because of singularities."));
    // The refusal comes as a message, while the note that names the three columns is already in
    // the log.
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("Error: Pivot cell is zero.")));
}

}  // namespace
}  // namespace kovalt::test

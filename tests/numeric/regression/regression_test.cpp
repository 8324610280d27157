/*
 * Checks least squares and logistic fits on data small enough for closed answers: two group means,
 * and a two by two table. Both then meet data that leave a statistic undefined, where NA is
 * expected in place of a number, or an estimate without a finite value, where the fit has to
 * report that it did not converge.
 */
#include <cmath>

#include "numeric/regression/least_squares.h"
#include "numeric/regression/logistic_regression.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

auto near(const std::vector<double>& expected) { return testing::Pointwise(testing::DoubleNear(1e-4), expected); }

// Two groups: y is 1, 3 in one and 4, 6, 8 in the other, so SSE = 2 + 8 and SST = 29.2.
const tsmat groups = matrix_of({{1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}});
const tevec scores = {1, 3, 4, 6, 8};

TEST(LeastSquares, DifferenceOfTwoMeans) {
    // Five cases less two coefficients leave 3 degrees of freedom for the error of 10.
    const double rsquare = 1 - 10 / 29.2, mse = 10. / 3;
    const OlsFit fit = OlsRegressionWithVariances(groups, scores);
    EXPECT_THAT(fit.coefficients, near({2, 4}));
    EXPECT_THAT(fit.variances, near({mse / 2, mse / 2 + mse / 3}));
    EXPECT_NEAR(fit.rsquare, rsquare, 1e-9);
    EXPECT_THAT(OlsRegressionStandardized(groups, scores).standardized, near({0, std::sqrt(rsquare)}));

    const SandwichTables tables = SandwichRegression(groups, scores, "pay");
    EXPECT_EQ(tables.coefficients.title, "Dependent var is pay");
    EXPECT_TRUE(has_cells(tables.model, {{rsquare, NA, NA, NA, mse, 10, 29.2}}));
    // The fourth column holds the robust errors: squared residuals are summed within a group and
    // divided by its size squared, 2 / 4 and 8 / 9, and the difference adds the two.
    EXPECT_TRUE(has_cells(tables.coefficients, {{2, NA, std::sqrt(mse / 2), std::sqrt(2. / 4), NA, NA},
                                                {4, NA, std::sqrt(mse * 5 / 6), std::sqrt(2. / 4 + 8. / 9), NA, NA}}));
    EXPECT_TRUE(has_cells(tables.fit, {{2, -1}, {2, 1}, {6, -2}, {6, 0}, {6, 2}}));
}

TEST(LeastSquares, DegenerateData) {
    const OlsFit constant = OlsRegressionStandardized(groups, tevec(5, 0.1));
    EXPECT_EQ(constant.rsquare, NA);
    EXPECT_THAT(constant.standardized, ElementsAre(0, 0));

    // Two equal columns have no unique solution; the slope of 4 is expected to be split evenly.
    EXPECT_THAT(OlsRegression(matrix_of({{1, 1}, {2, 2}, {3, 3}}), {4, 8, 12}).coefficients, near({2, 2}));

    const tsmat saturated = matrix_of({{1, 0}, {1, 1}});
    // Two cases and two coefficients leave no degrees of freedom, hence no error variance.
    EXPECT_THAT(OlsRegressionWithVariances(saturated, {1, 3}).variances, ElementsAre(NA, NA));
    const SandwichTables tables = SandwichRegression(saturated, {1, 3});
    EXPECT_TRUE(tables.model.isna(1, 5));
    EXPECT_TRUE(tables.coefficients.isna(1, 3));
}

TEST(LeastSquares, AMillionCasesLoseNoAccuracy) {
    tsmat x(1'000'000, 2, 1);
    tevec y(x.nr());
    for (int i = 1; i <= x.nr(); ++i) {
        x(i, 2) = 0.1f * (i % 7);
        // y is computed from the cell as stored, so the rounding of 0.1f does not disturb the
        // exact line.
        y[i] = 3 - 2.0 * x(i, 2);
    }
    EXPECT_THAT(OlsRegression(x, y).coefficients, near({3, -2}));
}

TEST(LogisticRegression, TwoByTwoTableGivesItsLogOdds) {
    // 1 success in 4 where x = 0, and 2 in 3 where x = 1. Row 1 is not selected; column 2 is all zero.
    tsmat x = matrix_of({{9, 9}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}});
    // Row 8 comes first to tell the two orders apart: y is indexed by row number, while the fitted
    // values follow the selection and so begin with 2/3.
    x.rdsl = {8, 2, 3, 4, 5, 6, 7};
    const tsvec y = {0, 1, 0, 0, 0, 1, 1, 0};
    const LogisticFit fit = FitLogisticRegression(y, x, {.addintercept = true});
    EXPECT_TRUE(fit.convergence);
    EXPECT_THAT(fit.beta, near({-std::log(3), std::log(6), 0}));
    EXPECT_THAT(fit.se, near({std::sqrt(1 + 1. / 3), std::sqrt(1 + 1. / 3 + 1. / 2 + 1), 0}));
    EXPECT_THAT(fit.fitted, near({2. / 3, 0.25, 0.25, 0.25, 0.25, 2. / 3, 2. / 3}));
    EXPECT_NEAR(fit.loglik, std::log(0.25 * 0.75 * 0.75 * 0.75 * 4 / 27), 1e-8);
    // The squared correlation in the table: (1 * 1 - 3 * 2)^2 / (4 * 3 * 3 * 4).
    EXPECT_NEAR(fit.pseudorsq, 25. / 144, 1e-8);

    const LogisticFit bare = FitLogisticRegression(y, x, {.addintercept = true, .needfit = false});
    EXPECT_EQ(bare.pseudorsq, NA);
    EXPECT_NEAR(bare.loglik, fit.loglik, 1e-6);
}

TEST(LogisticRegression, DataWithoutAFit) {
    // A perfect split and a single outcome both push the estimates towards infinity, so the
    // iterations run out at 20.
    for (const tsvec& y : {tsvec{0, 0, 1, 1}, tsvec{0, 0, 0, 0}}) {
        const LogisticFit separated = FitLogisticRegression(y, matrix_of({{1}, {2}, {3}, {4}}), {.addintercept = true});
        EXPECT_FALSE(separated.convergence);
        EXPECT_EQ(separated.numit, 20);
    }
    // With a constant as the only predictor the fitted values do not vary, so no correlation
    // exists.
    EXPECT_EQ(FitLogisticRegression({0, 1, 1}, tsmat(3, 1, 1)).pseudorsq, NA);
    EXPECT_THROW(FitLogisticRegression({0, 1}, matrix_of({{NA}, {1}}), {.addintercept = true}), Error);
}

}  // namespace
}  // namespace kovalt::test

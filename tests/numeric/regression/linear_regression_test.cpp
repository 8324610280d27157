/*
 * Checks least squares fits, with and without an added constant, against small cases worked by
 * hand, including dependent predictors and no cases at all.
 */
#include "numeric/regression/linear_regression.h"

#include "support/algebra.h"

namespace kovalt::test {
namespace {

TEST(MulLinRegress, MatchesAHandWorkedLine) {
    const MulLinRegress model(matrix_of<TMtx>({{1}, {2}, {3}, {4}}), ConstantTerm::added);
    const MulLinFit fit = model.RegressTest({1, 3, 2, 4});
    EXPECT_THAT(fit.b, are_near({0.5, 0.8}));
    EXPECT_THAT(fit.resid, are_near({-0.3, 0.9, -0.9, 0.3}));
    // ata() holds the inverse of the cross products {{4, 10}, {10, 30}}. Times the error variance
    // 1.8 / 2 = 0.9, its diagonal gives the squared standard errors 1.35 and 0.18.
    EXPECT_TRUE(has_cells(model.ata(), {{1.5, -0.5}, {-0.5, 0.2}}));
    EXPECT_THAT(fit.bse, are_near({std::sqrt(1.35), std::sqrt(0.18)}));
    const TRegStats& s = fit.regstat;
    EXPECT_THAT((TVec{s.SSE, s.SST, s.R2, s.AdjustedR2, s.F, s.FSignificance}),
                are_near({1.8, 5, 0.64, 0.46, 32. / 9, 0.2}));
    EXPECT_THROW(model.coefficients({1, 2}), Error);
}

TEST(MulLinRegress, SurvivesDependentPredictorsAndTooFewCases) {
    const MulLinFit fit =
        MulLinRegress(matrix_of<TMtx>({{0, 1, 2}, {0, 2, 4}}), ConstantTerm::none).RegressTest({3, 1});
    EXPECT_THAT(fit.yhat, are_near({1, 2}));
    EXPECT_EQ(std::ranges::count(fit.b, 0.0), 2);
    EXPECT_EQ(fit.regstat.dfE, 1);
    // Without a constant the total is taken about zero: 9 + 1 = 10.
    EXPECT_EQ(fit.regstat.SST, 10);
    EXPECT_THAT(MulLinRegress(TMtx(0, 1), ConstantTerm::added).RegressTest({}).bse, are_near({missing, missing}));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks a regression that is filled case by case and then computed, and the permutation test
 * built on it. Capacities are set before cases are added, calc fits what was kept, and
 * getsignificance needs that fit because it compares rearranged outcomes with it. The expected
 * shares come from fitting the possible arrangements one by one with MulLinRegress.
 */
#include "numeric/regression/permutation_regression.h"

#include <algorithm>
#include <array>

#include "support/algebra.h"

namespace kovalt::test {
namespace {

// Four complete cases whose line is worked by hand: y = 0.5 + 0.8 x, and one with a missing predictor.
void add_line_cases(ols::tregression& regression) {
    const float rows[5][2] = {{1, 1}, {NA, 5}, {2, 3}, {3, 2}, {4, 4}};
    regression.setcapacities(5, 1);
    for (const auto& [x, y] : rows) regression.addcase(y, std::span<const float>(&x, 1), 1, 1, 0);
}

TEST(PermutationRegression, DropsIncompleteCasesAndFitsTheRest) {
    ols::tregression regression;
    regression.mtxconst = true;
    add_line_cases(regression);
    EXPECT_FALSE(regression.addcase(NA, std::span<const float>(), 1, 0, 0));
    regression.calc(true);
    EXPECT_EQ(regression.ncase, 4);
    EXPECT_EQ(regression.a.nr(), 4);
    EXPECT_THAT(regression.b, are_near({0.5, 0.8}));
    EXPECT_THAT(regression.bse, are_near({std::sqrt(1.35), std::sqrt(0.18)}));
    EXPECT_THAT(regression.t, are_near({0.5 / std::sqrt(1.35), 0.8 / std::sqrt(0.18)}));
    EXPECT_NEAR(regression.regstat.R2, 0.64, 1e-9);

    ols::tregression copy;
    copy.partialcopy(regression);
    EXPECT_EQ(copy.b, regression.b);
    EXPECT_EQ(copy.a.nr(), 4);
    // The copy carries the results over but not the setting for the constant.
    EXPECT_FALSE(copy.mtxconst);

    regression.mtxconst = false;
    regression.calc(true);
    EXPECT_EQ(regression.nvar, 1);
    // Without the constant the sum of squares is about zero, 30 here, where it would be 5 about
    // the mean.
    EXPECT_NEAR(regression.regstat.SST, 1 + 9 + 4 + 16, 1e-9);
}

TEST(PermutationRegression, SignificanceIsTheShareOfArrangementsAsExtreme) {
    // Five cases have 120 arrangements; the estimate from many draws must come close to the exact share, which
    // counts the observed arrangement too.
    const std::array<float, 5> x{1, 2, 3, 4, 5};
    // One outcome rises with x and the other falls, so both tails are tested.
    for (const std::array<double, 5> y : {std::array<double, 5>{2, 1, 4, 3, 6}, std::array<double, 5>{5, 6, 2, 3, 1}}) {
        ols::typermregression regression;
        regression.mtxconst = true;
        regression.setcapacities(5, 1);
        for (int i = 0; i < 5; ++i) regression.addcase(y[i], std::span(&x[i], 1), 1, 1, 0);
        regression.calc(true);
        const TVec observed_b = regression.b, observed_t = regression.t;

        std::array<int, 5> order{0, 1, 2, 3, 4};
        int as_extreme = 0, arrangements = 0;
        const double t = observed_t[2];
        do {
            const MulLinFit fit = MulLinRegress(matrix_of<TMtx>({{1}, {2}, {3}, {4}, {5}}), ConstantTerm::added)
                                      .RegressTest({y[order[0]], y[order[1]], y[order[2]], y[order[3]], y[order[4]]});
            const double permuted = fit.b[2] / fit.bse[2];
            // Only the tail on the side of the observed t counts. The margin of 1e-9 keeps
            // arrangements that tie with it, the observed one among them, from being lost to
            // rounding.
            as_extreme += (t < 0 ? permuted <= t + 1e-9 : permuted >= t - 1e-9) ? 1 : 0;
            ++arrangements;
        } while (std::ranges::next_permutation(order).found);

        regression.maxit = 20000;
        regression.getsignificance();
        // With 20000 draws the standard error of a share is at most about 0.0035, so 0.015 leaves
        // room for over four of them.
        EXPECT_NEAR(regression.sig[2], static_cast<double>(as_extreme) / arrangements, 0.015) << t;
        // The fits to rearranged outcomes must not replace the observed results.
        EXPECT_EQ(regression.b, observed_b);
        EXPECT_EQ(regression.t, observed_t);

        // A single iteration gives 1, as it does when the observed arrangement is itself counted.
        regression.maxit = 1;
        regression.getsignificance();
        EXPECT_THAT(regression.sig, are_near({1, 1}));
    }
}

TEST(PermutationRegression, APerfectFitHasNoStandardErrors) {
    ols::typermregression regression;
    regression.mtxconst = true;
    regression.setcapacities(4, 1);
    for (const float x : {1.0F, 2.0F, 3.0F, 4.0F}) regression.addcase(2 * x + 1, std::span(&x, 1), 1, 1, 0);
    regression.calc(true);
    // 1e38 takes the place of a t whose standard error is zero.
    EXPECT_THAT(regression.t, are_near({1e38, 1e38}));
    regression.maxit = 50;
    regression.getsignificance();
    // Only the arrangements that keep the perfect fit are as extreme; few of 24 do.
    EXPECT_LT(regression.sig[2], 0.5);
    EXPECT_GE(regression.sig[2], 1.0 / 50);
}

}  // namespace
}  // namespace kovalt::test

/*
 * Feeds small samples with hand-computed results to the univariate, bivariate and correlation
 * accumulators. Cases go in one at a time, and calc turns the running state into a record that can
 * be read before, between and after additions. Missing cases must leave the sums alone, and
 * weights must act like repeated cases.
 */
#include "base/statistics.h"

#include <gmock/gmock.h>

namespace kovalt::test {
namespace {

using Values = std::vector<double>;

auto are_near(const Values& expected) { return testing::Pointwise(testing::DoubleNear(1e-9), expected); }

TEST(Univariate, SkipsMissingCases) {
    // 1e37 and NAN are the two missing cases. The other four add up to 8 with mean 2, and their
    // squared deviations 9 + 0 + 1 + 4 = 14 give the variance 14 / 4 = 3.5 and the estimate 14 /
    // 3.
    EXPECT_THAT(statistics_of(Values{-1, 2, 1e37, 3, NAN, 4}).asArray(),
                are_near({0, -1, 2, 4, 8, std::sqrt(3.5), 3.5, 30, 14, std::sqrt(30), 4, 2, std::sqrt(14. / 3), 14. / 3,
                          0, 1, 1, 4, 0}));
    const tstatsrec none = statistics_of(Values{missing});
    EXPECT_THAT((Values{none.min, none.max, none.mean, none.tot, none.sd, none.estsd}), testing::Each(missing));
    EXPECT_EQ(none.nmiss, 1);
    EXPECT_EQ(statistics_of(Values{5}).estsd, 0);
    // The squares lie near 1e18, where neighbouring doubles are 128 apart, so a difference of
    // squared sums could not yield exactly 0.5.
    EXPECT_EQ(statistics_of(Values{1e9, 1e9 + 1}).estvar, 0.5);
}

TEST(Univariate, TakesWeightsAndReferences) {
    tunivariate u;
    // Weight 0 still counts in n and in the unweighted total 9.5 + 1 + 5, while weight -1 drops
    // the case. The mean is (3 * 1 + 5) / 4 = 2, the variance (3 * 1 + 9) / 4 = 3 and its estimate
    // 3 * 3 / 2.
    for (const auto& [x, wt] : {std::pair(9.5, 0), {1, 3}, {5, 1}, {7, -1}}) u.addcasewt(x, wt);
    tstatsrec s = u.calc();
    EXPECT_THAT((Values{s.n, s.mean, s.variance, s.estvar, s.tot}), are_near({3, 2, 3, 4.5, 15.5}));
    EXPECT_FALSE(s.whole);

    u.clear();
    // Against the reference 1, two of the three valid cases are at least as large and three are at
    // most as large.
    for (const double x : {0., 1., 1., missing}) u.addcase(x, 1);
    s = u.calc();
    EXPECT_THAT((Values{s.pge, s.ple}), are_near({2. / 3, 1}));
    EXPECT_TRUE(s.binary);
}

TEST(Univariate, TakesRepeatedCasesAtOnce) {
    for (const Values& before : {Values{}, Values{-1, 4}, Values{0.5}}) {
        for (const double x : {0., 2.5, -3., missing}) {
            tunivariate at_once, one_by_one;
            for (const double y : before) {
                at_once.addcase(y);
                one_by_one.addcase(y);
            }
            at_once.addcases(x, 4);
            // A count of zero must change nothing, not even the number of missing cases.
            at_once.addcases(x, 0);
            for (int k = 0; k < 4; ++k) one_by_one.addcase(x);
            const auto expected = one_by_one.calc().asArray();
            EXPECT_THAT(at_once.calc().asArray(), are_near(Values(expected.begin(), expected.end())))
                << before.size() << " cases before " << x;
        }
    }
}

TEST(Bivariate, MeasuresAgreement) {
    tbivariate b;
    EXPECT_EQ(b.calc().euc, missing);
    EXPECT_EQ(bestimator().calc().euc, 0);
    EXPECT_EQ(bestimator().calc().corr, 1e37);
    // The pair with a missing half is dropped whole. chisq takes y as the expected value and
    // passes over y = 0, so (0, 2) and (4, 2) give 2 each.
    for (const auto& [x, y] : {std::pair(0., 2.), {1, 0}, {4, 2}, {3, 0}, {1, missing}}) b.addcase(x, y);
    const bistatsrec s = b.calc();
    EXPECT_THAT((Values{s.n, s.vx, s.vy, s.corr, s.euc, s.absdiff, s.identity, s.chisq, s.gsq}),
                are_near({4, 2.5, 1, 0, std::sqrt(18), 2, 16. / 34, 4, 8 * std::log(2)}));
    // One pair of the four is positive on both sides, hence 1 / 4. The minima add up to 2 and the
    // maxima to 10, hence 0.2.
    EXPECT_THAT((Values{s.jaccard, s.minmax, s.precision, s.recall, s.wtdprecision, s.wtdrecall}),
                are_near({0.25, 0.2, 1. / 3, 0.5, 0.25, 0.5}));
}

TEST(Bivariate, WeightsCountLikeRepeats) {
    tbivariate weighted;
    tcorr frequencies;
    for (const auto& [x, y, wt] : {std::array{7, 7, 0}, {0, 0, 2}, {4, 1, 1}, {4, 3, 1}}) {
        weighted.addcasewt(x, y, wt);
        frequencies.freqaddcase(x, y, wt);
    }
    // With weight 0 this difference of 2 stays out of absdiff, which remains (3 + 1) / 4 = 1.
    weighted.addcasewt(0, 2, 0);
    for (const tcorrrec& r : {tcorrrec(weighted.calc()), frequencies.calc()}) {
        EXPECT_THAT((Values{r.mx, r.my, r.vx, r.vy, r.cov, r.corr}), are_near({2, 1, 4, 1.5, 2, 2 / std::sqrt(6)}));
    }
    EXPECT_EQ(weighted.calc().absdiff, 1);
}

TEST(Correlation, NeedsSpread) {
    tcorr c;
    EXPECT_EQ(c.calc().corr, missing);
    c.addcasena(1, 1e-5);
    // The variance of y is now 1e-10, which calc treats as no spread and rcalc still divides by.
    c.addcasena(2, -1e-5);
    c.addcasena(3, NAN);
    EXPECT_EQ(c.calc().corr, missing);
    EXPECT_NEAR(c.rcalc().corr, -1, 1e-9);
}

}  // namespace
}  // namespace kovalt::test

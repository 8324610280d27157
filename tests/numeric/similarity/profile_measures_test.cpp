/*
 * Checks two families of measures, one on double profiles and one on float rows, against results
 * worked by hand. Both drop a position when either value is missing, and the tests then pin what
 * remains when no pair, no variation or no nonzero value is left. Those edge results differ
 * between measures, so they are listed one by one.
 */
#include "numeric/similarity/profile_measures.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(ProfileMeasures, UseOnlyThePairsThatArePresent) {
    const tdvec x{1, 2, NA, 0, 0};
    const tdvec y{1, 4, 5, 0, 3};
    // The present pairs are 1, 1 and 2, 4 and 0, 0 and 0, 3. Their squared differences sum to 4 +
    // 9 = 13, and the squares of the two profiles to 5 and 26. One of the three pairs with a
    // nonzero value matches, hence 1/3.
    const std::pair<ProfileMeasure, double> cases[] = {
        {VectorEuclideanDistance, std::sqrt(13)},
        {VectorManhattanDistance, 5},
        {VectorMeanAbsDifference, 1.25},
        {VectorNormedSSD, 13.0 / (5 * 26)},
        {VectorMatchProportion, 0.5},
        {VectorNonMatchProportion, 0.5},
        {VectorMismatchCount, 2},
        {VectorPositiveMatchProportion, 1.0 / 3},
        {VectorJaccardDistance, 2.0 / 3},
        {VectorCorrelation, 3 / std::sqrt(2.75 * 10)},
    };
    for (const auto& [measure, expected] : cases) {
        EXPECT_NEAR(measure(x, y), expected, 1e-12);
        // No position is present in both profiles here; the mismatch count is then 0, while the
        // other measures are missing.
        EXPECT_EQ(measure(tdvec{1, NA}, tdvec{NA, 1}), measure == VectorMismatchCount ? 0 : NA);
    }
}

TEST(ProfileMeasures, ConstantProfiles) {
    const tdvec zeros(2);
    EXPECT_EQ(VectorCorrelation(zeros, tdvec{1, 2}), 0);
    // Two constant profiles correlate as 1 even when their levels differ; a constant against a
    // varying one gives 0.
    EXPECT_EQ(VectorCorrelation(zeros, tdvec{3, 3}), 1);
    EXPECT_EQ(VectorJaccardDistance(zeros, zeros), NA);
    EXPECT_EQ(VectorNormedSSD(zeros, tdvec{1, 2}), NA);
}

TEST(ProfileMeasures, NearMatchesAllowADifferenceOf1E7) {
    const tdvec x{1, 2, 0.5, NA};
    const tdvec y{1, 3, 0.5 + 5e-8, 2};
    EXPECT_DOUBLE_EQ(ProfileNearMatchProportion(x, y), 2.0 / 3);
    EXPECT_DOUBLE_EQ(ProfileNearNonMatchProportion(x, y), 1.0 / 3);
    EXPECT_EQ(ProfileNearMismatchCount(x, y), 1);
    EXPECT_EQ(VectorMismatchCount(x, y), 2);
    // With nothing to compare, the near count is missing, unlike the exact count, which is 0.
    EXPECT_EQ(ProfileNearMismatchCount(tdvec{NA}, tdvec{1}), NA);
}

using Row = std::vector<float>;

double measured(PairMeasure measure, const Row& x, const Row& y) { return measure(x, y); }

TEST(PairMeasures, HandWorkedRows) {
    constexpr float na = static_cast<float>(missing);
    // Four positions, two present: differences 3 and 4.
    EXPECT_DOUBLE_EQ(measured(DistEuclidean, {0, na, 3, 1}, {3, 2, na, 5}), 4 * 5.0 / 2);
    EXPECT_DOUBLE_EQ(measured(DistManhattan, {0, na, 3, 1}, {3, 2, na, 5}), 4 * 7.0 / 2);
    EXPECT_DOUBLE_EQ(measured(SimValuedJaccard, {2, 1}, {1, 3}), 0.4);
    // a = 1, b = 1, c = 0, d = 2: expected agreement 2 of 4.
    EXPECT_DOUBLE_EQ(measured(SimCohensKappa, {1, 1, 0, 0}, {1, 0, 0, 0}), 0.5);
    const Row x{1, 2, 4, 0.5f};
    const Row y{2, 2, 1, 0.5f};
    // The expected covariance is the undivided sum of products of deviations: 10.25 - 7.5 x 5.5 /
    // 4 = -0.0625.
    EXPECT_NEAR(measured(SimCovariance, x, y), -0.0625, 1e-12);
    EXPECT_NEAR(measured(SimPearsonCorrelation, x, y), -0.0625 / std::sqrt(7.1875 * 1.6875), 1e-12);
    EXPECT_DOUBLE_EQ(measured(SimAvgCrossProducts, x, y), 10.25 / 4);
    EXPECT_DOUBLE_EQ(measured(SimIdentityCoefficient, x, y), 2 * 10.25 / (21.25 + 9.25));
    EXPECT_DOUBLE_EQ(measured(SimHammingCount, x, y), 2);
    EXPECT_DOUBLE_EQ(measured(DistHamming, x, y), 2);
    EXPECT_DOUBLE_EQ(measured(DistNonMatches, x, y), 0.5);
}

TEST(PairMeasures, DegenerateRows) {
    constexpr double na = missing;
    const Row zeros(3, 0);
    const Row ones(3, 1);
    const std::tuple<PairMeasure, double, double, double> cases[] = {
        // measure, two zero rows, ones against zeros, a constant row against a varying one
        {SimPearsonCorrelation, 1, 1, na},
        {SimCovariance, 0, 0, 0},
        {SimMatches, 1, 0, 1.0 / 3},
        {SimPositiveMatches, na, 0, 2.0 / 3},
        {SimIdentityCoefficient, na, 0, 2 * 3.0 / 8},
        {SimCohensKappa, na, 0, 0},
        {DistHamming, 0, 3, 2},
        {DistJaccard, na, 1, 1.0 / 3},
    };
    const Row varying{0, 1, 2};
    // Against 0, 1, 2, a row of ones matches in value once but is positive together twice, hence
    // 1/3 and 2/3.
    for (const auto& [measure, both_zero, one_zero, one_constant] : cases) {
        EXPECT_DOUBLE_EQ(measured(measure, zeros, zeros), both_zero);
        EXPECT_DOUBLE_EQ(measured(measure, ones, zeros), one_zero);
        EXPECT_DOUBLE_EQ(measured(measure, ones, varying), one_constant);
    }
    const float na_cell = static_cast<float>(missing);
    for (const auto list : {similarity_measures(), profile_similarity_measures(), profile_dissimilarity_measures()}) {
        for (const auto& [name, measure] : list) EXPECT_EQ(measured(measure, {na_cell, 1}, {1, na_cell}), na) << name;
    }
    // Pins the order of the list as well as its length, for code that picks a measure by position.
    EXPECT_STREQ(similarity_measures()[8].name, "Cohen's Kappa");
    EXPECT_EQ(similarity_measures().size(), 10u);
}

}  // namespace
}  // namespace kovalt::test

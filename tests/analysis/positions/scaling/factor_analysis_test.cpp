/*
 * Checks the numeric steps of a factor analysis separately, on matrices small enough to work out
 * by hand. Data are standardized and correlated, factors are extracted from correlations, and
 * loadings and eigenvalues become coefficients that turn standardized data into scores. The sign
 * of a factor is arbitrary, so loadings are compared by size or after turning the factor.
 */
#include "analysis/positions/scaling/factor_analysis.h"

#include <cmath>

#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(StandardizeAndCorrelate, ColumnsBecomeZScoresAndTheirMeanProducts) {
    // Deviations (-1, 0, 1) and (0, 2, -2): variances 2/3 and 8/3, mean product -2/3.
    tsmat data = matrix_of({{1, 2}, {2, 4}, {3, 0}});
    // The argument is overwritten with its z-scores while the correlations are returned. Variances
    // divide by the number of cases, 3, so r = (-2/3) / sqrt(2/3 * 8/3) = -0.5.
    const tsmat r = standardize_and_correlate(data);
    EXPECT_TRUE(has_cells(r, {{1, -0.5}, {-0.5, 1}}));
    const double z = std::sqrt(1.5);
    EXPECT_TRUE(has_cells(data, {{-z, 0}, {0, z}, {z, -z}}));
    // With a missing cell, the cases present in both.
    tsmat gappy = matrix_of({{1, 1}, {2, 2}, {3, NA}, {4, 4}});
    EXPECT_TRUE(has_cells(standardize_and_correlate(gappy), {{1, 1}, {1, 1}}));
    // The second column has variance 0, which leaves nothing to divide by, so an error is thrown.
    tsmat constant = matrix_of({{1, 5}, {2, 5}});
    EXPECT_THROW((void)standardize_and_correlate(constant), Error);
}

TEST(ExtractFactors, PrincipalComponentsAndMinimumResiduals) {
    const ExtractedFactors pc =
        extract_factors(matrix_of({{1, 0.5}, {0.5, 1}}), FactorExtraction::principal_components, 1, 0);
    EXPECT_EQ(pc.extracted, 2);
    // The eigenvalues are 1 + 0.5 and 1 - 0.5. The first vector has two cells of size sqrt(0.5),
    // and scaling by sqrt(1.5) gives loadings of sqrt(0.75).
    EXPECT_NEAR(pc.eigenvalues[1], 1.5, 1e-6);
    EXPECT_NEAR(pc.eigenvalues[2], 0.5, 1e-6);
    EXPECT_NEAR(std::abs(pc.loadings(1, 1)), std::sqrt(0.75), 1e-6);
    EXPECT_NEAR(pc.loadings(2, 1), pc.loadings(1, 1), 1e-6);

    // One factor of loadings 0.9, 0.8 and 0.7 fits these correlations exactly.
    const tsmat r = matrix_of({{1, 0.72, 0.63}, {0.72, 1, 0.56}, {0.63, 0.56, 1}});
    const ExtractedFactors one = extract_factors(r, FactorExtraction::minimum_residuals, 1, 0);
    ASSERT_EQ(one.extracted, 1);
    EXPECT_EQ(one.end, ExtractionEnd::complete);
    // The sum of the squared loadings: 0.81 + 0.64 + 0.49 = 1.94. That is also why a least
    // eigenvalue of 2 leaves no factor below.
    EXPECT_NEAR(one.eigenvalues[1], 1.94, 1e-3);
    const float sign = one.loadings(1, 1) < 0 ? -1 : 1;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(sign * one.loadings(i, 1), 1 - i / 10.0, 1e-3) << i;
    // A factor below the least eigenvalue is not taken.
    EXPECT_EQ(extract_factors(r, FactorExtraction::minimum_residuals, 1, 2).extracted, 0);
}

TEST(FactorScores, CoefficientsAndScores) {
    const tevec eigenvalues(std::vector<double>{2, 4});
    const tsmat loadings = matrix_of({{1, 2}, {3, 4}});
    // Each loading is divided by its column's eigenvalue: 1/2 and 2/4, then 3/2 and 4/4.
    EXPECT_TRUE(has_cells(factor_score_coefficients(loadings, eigenvalues, {}, true), {{0.5, 0.5}, {1.5, 1}}));
    // Otherwise through the inverse of the correlations: here the identity.
    EXPECT_TRUE(has_cells(factor_score_coefficients(loadings, eigenvalues, matrix_of({{1, 0}, {0, 1}}), false),
                          {{1, 2}, {3, 4}}));
    // The first score is 1 * 1 + 2 * 0.5 = 2; one missing value makes the whole score of the
    // second case missing.
    EXPECT_TRUE(has_cells(factor_scores(matrix_of({{1, 2}, {NA, 1}}), matrix_of({{1}, {0.5}})), {{2}, {NA}}));
}

}  // namespace
}  // namespace kovalt::test

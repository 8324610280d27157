#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class FactorExtraction { principal_components, minimum_residuals };

/// Standardizes each column of a cases-by-variables matrix in place over its present cells, by its mean and the root
/// of its mean squared deviation, and returns the correlations of the columns: the mean products, or with missing
/// cells the correlations over the cases present in both. Throws Error for a column without variance. O(cases v²).
[[nodiscard]] tsmat standardize_and_correlate(tsmat& data);

/// Why the extraction of minimum-residual factors stopped before the number wanted, when no eigenvalue stopped it.
enum class ExtractionEnd { complete, opposite_signs, no_convergence };

struct ExtractedFactors {
    /// Variables by factors: those extracted, and for minimum residuals as many columns as were wanted.
    tsmat loadings;
    /// By factor, one for each variable; 0 beyond those extracted.
    tevec eigenvalues;
    int extracted = 0;
    ExtractionEnd end = ExtractionEnd::complete;
};

/// Factors of a correlation matrix. Principal components: every factor of positive eigenvalue, whose loadings are
/// its eigenvector times the root of the eigenvalue. Minimum residuals: one factor at a time from the residual
/// correlations (the diagonal 0, mapped onto 0..1 whenever a cell strays outside -1..1), until `wanted` are taken, an
/// eigenvalue falls below 1E-7 or `least_eigenvalue`, or a factor fails, which `end` says. O(v³).
[[nodiscard]] ExtractedFactors extract_factors(const tsmat& r, FactorExtraction extraction, int wanted,
                                               double least_eigenvalue);

/// The weights that give factor scores from standardized data: each loading divided by its factor's eigenvalue with
/// `by_eigenvalues` (unrotated principal components), else the pseudo-inverse of the correlations times the
/// loadings. O(v³).
[[nodiscard]] tsmat factor_score_coefficients(const tsmat& loadings, const tevec& eigenvalues, const tsmat& r,
                                              bool by_eigenvalues);

/// Cases by factors; missing throughout for a case with a missing cell. O(cases v factors).
[[nodiscard]] tsmat factor_scores(const tsmat& standardized, const tsmat& coefficients);

}  // namespace kovalt

/*
 * Holds the numerical steps of a factor analysis, from raw data to factor scores. Raw data are
 * standardized and correlated first, factors are extracted from the correlations, weights are
 * derived from the loadings, and the weights are applied to the data. The first step changes the
 * data in place, and the last one needs them in that standardized form. A caller that already has
 * correlations can begin with the extraction.
 */
#include "analysis/positions/scaling/factor_analysis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numeric/linear/svd_solve.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/similarity/correlations.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Maps the cells off the diagonal onto 0..1, with a unit diagonal, when any of them lies outside -1..1.
void rescale_out_of_range(tsmat& r) {
    const int n = r.nr();
    if (n < 2) return;
    // The search starts from a cell off the diagonal, which exists once n is at least 2, so the
    // diagonal never enters the range.
    float largest = r(1, 2), smallest = r(1, 2);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            largest = std::max(largest, r(i, j));
            smallest = std::min(smallest, r(i, j));
        }
    }
    // Equal extremes would divide by zero below, so such a matrix is left alone. With cells from
    // -0.5 to 1.5, a cell of 0.5 becomes (0.5 + 0.5) / 2 = 0.5 and one of 1.5 becomes 1.
    if (!((largest > 1 || smallest < -1) && largest > smallest)) return;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) r(i, j) = i == j ? 1 : (r(i, j) - smallest) / (largest - smallest);
    }
}

}  // namespace

tsmat standardize_and_correlate(tsmat& data) {
    const int cases = data.nr(), v = data.nc();
    bool has_missing = false;
    for (int j = 1; j <= v; ++j) {
        double sum = 0, squares = 0;
        int present = 0;
        for (int c = 1; c <= cases; ++c) {
            if (is_missing(data(c, j))) continue;
            sum += data(c, j);
            squares += double{data(c, j)} * data(c, j);
            ++present;
        }
        has_missing |= present != cases;
        const double mean = present > 0 ? sum / present : 0;
        // Mean square less squared mean: for 1, 2 and 3 this is 14/3 - 4, about 0.667. The divisor
        // is the number present, not one less, which is what lets the mean products below be
        // correlations.
        const double variance = present > 0 ? squares / present - mean * mean : 0;
        // Rounding can take the variance of a nearly constant column just below zero. Its root
        // would not be a number and would pass the test on the next line.
        const double sd = std::sqrt(std::max(variance, 0.0));
        // A column with no present cell gets variance 0 and ends here too. By then the columns
        // before it have already been standardized in place.
        if (sd < 1e-7) throw Error("ERROR: Variable " + std::to_string(j) + " has no variance.");
        for (int c = 1; c <= cases; ++c) {
            if (!is_missing(data(c, j))) data(c, j) = static_cast<float>((data(c, j) - mean) / sd);
        }
    }
    // The sums below run over every case without a test for missing cells, so they serve complete
    // data only.
    if (has_missing) return ColumnCorrelationMatrix(data);
    tsmat r(v, v);
    for (int j = 1; j <= v; ++j) {
        checkpoint(j - 1, v);
        r(j, j) = 1;
        for (int k = 1; k < j; ++k) {
            double sum = 0;
            for (int c = 1; c <= cases; ++c) sum += double{data(c, j)} * data(c, k);
            r(j, k) = r(k, j) = static_cast<float>(sum / cases);
        }
    }
    return r;
}

ExtractedFactors extract_factors(const tsmat& r, FactorExtraction extraction, int wanted, double least_eigenvalue) {
    const int v = r.nr();
    ExtractedFactors result{.eigenvalues = tevec(v)};
    tevec& eigenvalues = result.eigenvalues;
    int& extracted = result.extracted;
    if (extraction == FactorExtraction::principal_components) {
        SymmetricEigen eigen = SymmetricEigenDecompose(r);
        // The loop takes the first `extracted` values as the positive ones, which relies on the
        // eigenvalues coming in descending order; a negative one would have no real root.
        extracted = eigen.positive_count();
        result.loadings = tsmat(v, extracted);
        for (int l = 1; l <= extracted; ++l) {
            eigenvalues[l] = eigen.values[l];
            const double root = std::sqrt(eigen.values[l]);
            for (int i = 1; i <= v; ++i) result.loadings(i, l) = static_cast<float>(eigen.vectors(i, l) * root);
        }
        // Neither `wanted` nor `least_eigenvalue` has been applied on this path, so cutting down
        // the factors is left to the caller.
        return result;
    }
    result.loadings = tsmat(v, wanted);
    tsmat residuals = r;
    while (extracted < wanted) {
        rescale_out_of_range(residuals);
        tminres minres;
        minres.maxit = 50;
        tevec loading;
        double eig = 0;
        minres.execute(residuals, loading, eig);
        // Both failures leave the loop before the count goes up, so the failed factor leaves no
        // loadings or eigenvalue and the earlier ones stay valid.
        if (minres.oppsign) {
            result.end = ExtractionEnd::opposite_signs;
            break;
        }
        if (minres.it >= minres.maxit) {
            result.end = ExtractionEnd::no_convergence;
            break;
        }
        // Stopping on a small eigenvalue is a normal end, so `end` stays complete.
        if (eig < 1e-7 || eig < least_eigenvalue) break;
        ++extracted;
        eigenvalues[extracted] = eig;
        for (int i = 1; i <= v; ++i) result.loadings(i, extracted) = static_cast<float>(loading[i]);
        for (int i = 1; i <= v; ++i) {
            for (int j = 1; j <= v; ++j) {
                // Takes out what this factor explains: a correlation of 0.6 between variables with
                // loadings 0.8 and 0.7 leaves 0.6 - 0.56 = 0.04 for the next factor.
                residuals(i, j) = i == j ? 0 : static_cast<float>(residuals(i, j) - loading[i] * loading[j]);
            }
        }
    }
    return result;
}

tsmat factor_score_coefficients(const tsmat& loadings, const tevec& eigenvalues, const tsmat& r, bool by_eigenvalues) {
    const int v = loadings.nr(), kept = loadings.nc();
    tsmat coefficients(v, kept);
    if (by_eigenvalues) {
        for (int i = 1; i <= v; ++i) {
            // Column f has to belong still to eigenvalue f, which no longer holds once the
            // loadings are rotated. The eigenvalues of the kept factors must not be 0.
            for (int f = 1; f <= kept; ++f) coefficients(i, f) = static_cast<float>(loadings(i, f) / eigenvalues[f]);
        }
        return coefficients;
    }
    // A pseudo-inverse also exists when the correlations are singular, as when one variable is a
    // linear combination of others.
    const tsmat inverse = PseudoInverse(r);
    for (int i = 1; i <= v; ++i) {
        for (int f = 1; f <= kept; ++f) {
            double sum = 0;
            for (int l = 1; l <= v; ++l) sum += double{inverse(i, l)} * loadings(l, f);
            coefficients(i, f) = static_cast<float>(sum);
        }
    }
    return coefficients;
}

tsmat factor_scores(const tsmat& standardized, const tsmat& coefficients) {
    const int v = coefficients.nr(), kept = coefficients.nc();
    tsmat scores(standardized.nr(), kept);
    for (int c = 1; c <= standardized.nr(); ++c) {
        const bool missing_case = std::ranges::any_of(standardized.row(c), [](float x) { return is_missing(x); });
        for (int f = 1; f <= kept; ++f) {
            double sum = 0;
            for (int l = 1; l <= v && !missing_case; ++l) sum += double{standardized(c, l)} * coefficients(l, f);
            scores(c, f) = missing_case ? missing : static_cast<float>(sum);
        }
    }
    return scores;
}

}  // namespace kovalt

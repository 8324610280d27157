#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Whether nodes that are close in a network have similar attributes: the contiguity ratio c ("The contiguity ratio
// and statistical mapping", The Incorporated Statistician 5, 1954) and the autocorrelation I ("Notes on continuous
// stochastic phenomena", Biometrika 37, 1950). Several attributes make one statistic, and a node that lacks a value for
// any of them takes no part.

enum class Autocorrelation { geary, moran };

struct AutocorrelationOptions {
    Autocorrelation method = Autocorrelation::geary;
    /// Subtracts each attribute's mean.
    bool center = true;
    Diagonal diagonal = Diagonal::excluded;
    int permutations = 1000;
    /// 0 makes every permutation the identity.
    int seed = 0;
};

struct AutocorrelationTest {
    /// For each pair of nodes, summed over the attributes: the squared difference (for c) or the product (for I).
    tsmat attribute_proximities;
    double observed;
    /// What independence would give.
    double expected;
    // Of the permuted values, ties counting in both tails; missing if there were none.
    double mean, sd, as_large, as_small;

    /// The share of the tail in which the observed value lies.
    double significance() const;
};

/// `weights` is square, with missing cells read as 0; `attributes` has a row for each node. Throws Error if the
/// statistic is undefined. A permutation costs O(n^2), or O(ties x attributes) where at most one cell in eight is a
/// tie; then nothing of n x n is held but the proximities returned. The permutations draw from `generator`, seeded with
/// `options.seed`.
[[nodiscard]] AutocorrelationTest test_autocorrelation(const tsmat& weights, const tsmat& attributes,
                                                       const AutocorrelationOptions& options,
                                                       SystemGenerator& generator = system_generator);

}  // namespace kovalt

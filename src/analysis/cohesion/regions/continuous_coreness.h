#pragma once

#include "core/matrix.h"

namespace kovalt {

/// How scores c make a pattern to fit the data: c(i) c(j) for positive data, c(i) - c(j) for negative data.
enum class CorenessAlgorithm {
    /// Positive data: the correlation of the pattern with the data, maximised.
    correlation,
    /// Positive data: the squared distance of the pattern from the data.
    distance,
    /// Positive data: the squared distance of the squared pattern.
    squared_distance,
    /// One minimum-residual factor.
    minres,
};

struct CorenessOptions {
    bool positive = true;
    CorenessAlgorithm algorithm = CorenessAlgorithm::minres;
    /// The diagonal takes part in every fit and correlation.
    bool diagonal = false;
    bool prevent_negatives = true;
    int max_iterations = 1000;
};

struct CorenessFit {
    /// Of unit length; centred for negative data.
    tdvec scores;
    /// What multiplies c(i) c(j) in the expected pattern: the root of the factor's sum of squares, else 1.
    double scale = 1;
    /// Of the starting scores' pattern with the data, for the searches; missing for the factor.
    double initial_correlation = missing;
    int iterations = 0;
    bool searched = false;
};

/// Readies a square matrix for the fit: missing cells become 0, on the diagonal only when it is data; otherwise each
/// diagonal cell then holds the node's ties sent and received, so that the fit does not take it for a missing tie.
/// True if a cell was missing. O(n²).
bool prepare_coreness_data(tsmat& x, bool diagonal);

/// Fits the model to a square matrix whose diagonal is as it is to be used. Negative data take the difference model
/// for every algorithm but the factor. The searches start from scores refined by n/2 rounds of row sums and run the
/// downhill simplex. O(n²) for each evaluation.
[[nodiscard]] CorenessFit fit_coreness(const tsmat& data, const CorenessOptions& options);

/// The pattern of the scores, every cell; squared for the squared-distance algorithm.
[[nodiscard]] tsmat expected_pattern(const CorenessFit& fit, const CorenessOptions& options);

/// The product-moment correlation of the pattern with the data over the pairs that the options count; missing
/// without variance.
[[nodiscard]] double pattern_correlation(const tsmat& pattern, const tsmat& data, bool diagonal);

/// The core size whose "Corr" concentration (column 3 of `ConcentrationTable::scores`) is highest, the smallest
/// among ties, and its partition: 1 for the first `size` nodes of `order` (core outwards), 0 for the others. With no
/// concentration present, every node is in the core and the concentration is -1E34.
struct RecommendedCore {
    int size = 0;
    double concentration = 0;
    /// By node.
    tivec members;
};

[[nodiscard]] RecommendedCore recommended_core(const tsmat& concentration, const tivec& order);

}  // namespace kovalt

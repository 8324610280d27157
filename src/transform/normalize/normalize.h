#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class NormalizeDimension { matrix, rows, columns, both };
enum class NormalizeMethod { marginal, mean, sd, z_score, euclidean, maximum, sqrt_marginal, correspondence };

struct NormalizeOptions {
    NormalizeDimension dimension = NormalizeDimension::columns;
    NormalizeMethod method = NormalizeMethod::marginal;
    /// Square matrices only: whether diagonal cells take part. Without it they become missing.
    bool diagonal_valid = true;
    /// For Both: the largest difference from a target that counts as met, and the most iterations.
    double tolerance = 0.001;
    int max_iterations = 100;
};

/// Rescales the valid cells in place. Both alternates columns and rows, columns first, until both meet their targets
/// (1 for sums, the row target times rows over columns for column sums). Whole-matrix scaling has no meaning for
/// SQRT-Marginal and Correspondence, which callers refuse. False if Both did not converge; the matrix is then as the
/// last iteration left it. O(cells) per pass.
bool normalize(tsmat& m, const NormalizeOptions& options);

}  // namespace kovalt

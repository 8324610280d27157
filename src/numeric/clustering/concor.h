#pragma once

#include "core/matrix.h"

namespace kovalt {

// CONCOR (Breiger, Boorman and Arabie 1975, "An algorithm for clustering relational data"): the rows of a matrix are
// correlated, then the rows of the correlations, until all correlations are near plus or minus one, which splits the
// nodes in two.

struct ConcorOptions {
    int iterations = 25;
    /// The split stands once every correlation has at least this magnitude.
    float criterion = 0.999f;
    /// What two rows correlate to when one of them is constant.
    float constant_rows = 0;
    /// What the diagonal holds before the correlations are correlated again.
    float diagonal = 1;
};

/// The Pearson correlation of rows a and b over all columns, in single precision; missing without columns and
/// `constant` when either row is constant (a deviation below 1E-7).
[[nodiscard]] float ConcorRowCorrelation(const tsmat& m, int a, int b, float constant = 0);

/// Group 1 for node 1 and for every node whose last correlation with it is positive, group 2 for the others. The
/// matrix is replaced by the correlations. No nodes give an empty split. O(n³) for each iteration.
[[nodiscard]] tivec ConcorSplit(tsmat& m, const ConcorOptions& options = {});

/// For each matrix, the squared correlation of the present cells with their blocks' values in the image of that
/// matrix: BlockImageRSquare, the diagonal left out of a square matrix unless asked for.
[[nodiscard]] std::vector<float> BlockImageFit(const std::vector<tsmat>& observed, const std::vector<tsmat>& images,
                                               const tivec& row_classes, const tivec& column_classes,
                                               bool include_diagonal);

}  // namespace kovalt

#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

// CONCOR ("An algorithm for clustering relational data", Journal of Mathematical Psychology 12, 1975): the rows of a
// matrix are correlated, then the rows of the correlations, until all correlations are near plus or minus one, which
// splits the nodes in two.

/// When a row counts as constant.
enum class Constancy {
    /// Its standard deviation is below 1E-7.
    deviation,
    /// Its sum of squared deviations is below 1E-7.
    sum_of_squares,
};

struct ConcorOptions {
    int iterations = 25;
    /// The split stands once every correlation has at least this magnitude.
    float criterion = 0.999f;
    /// What two rows correlate to when one of them is constant ...
    float constant_rows = 0;
    /// ... and when both are; missing: constant_rows.
    float both_constant = static_cast<float>(missing);
    Constancy constancy = Constancy::deviation;
    /// What the diagonal holds before the correlations are correlated again ...
    float diagonal = 1;
    /// ... unless each row is correlated with itself too, which then counts in the test for the split.
    bool correlate_diagonal = false;
    /// Columns where either row has a missing cell are left out; rows without a column left correlate 0.
    bool skip_missing = false;
    /// An iteration limit below 1 still runs one iteration.
    bool at_least_once = false;
};

/// The product-moment correlation of two rows over their columns, in column order, in single precision; missing
/// without columns, and the constant rows' value when either row is constant.
[[nodiscard]] float concor_correlation(std::span<const float> a, std::span<const float> b,
                                       const ConcorOptions& options);

/// The product-moment correlation of rows a and b over all columns, in single precision; missing without columns and
/// `constant` when either row is constant (a deviation below 1E-7).
[[nodiscard]] float ConcorRowCorrelation(const tsmat& m, int a, int b, float constant = 0);

/// Group 1 for node 1 and for every node whose last correlation with it is positive, group 2 for the others. No nodes
/// give an empty split. O(n³) for each iteration, and 16 bytes a cell of working memory.
[[nodiscard]] tivec ConcorSplit(const tsmat& m, const ConcorOptions& options = {});

/// For each matrix, the squared correlation of the present cells with their blocks' values in the image of that
/// matrix: BlockImageRSquare, the diagonal left out of a square matrix unless asked for.
[[nodiscard]] std::vector<float> BlockImageFit(const std::vector<tsmat>& observed, const std::vector<tsmat>& images,
                                               const tivec& row_classes, const tivec& column_classes,
                                               bool include_diagonal);

/// The rules of the positional analysis: two constant rows correlate 1, one 0; every row also with itself; missing
/// cells left out; at least one iteration.
[[nodiscard]] ConcorOptions positional_concor(float threshold, int iterations);

struct ConcorHalves {
    /// The nodes that correlate positively with the block's first node, itself included, in block order.
    std::vector<int> first;
    std::vector<int> second;
};

/// Splits a block of nodes by their correlations in a square matrix, iterated within the block, which is read in
/// place. O(m³) for each iteration over a block of m nodes.
[[nodiscard]] ConcorHalves ConcorIterateAndSplit(const tsmat& correlations, std::span<const int> block,
                                                 const ConcorOptions& options);

/// The rows' correlations with each other, each row with itself included, by the rules given. O(n^2 m).
[[nodiscard]] tsmat correlate_rows(const tsmat& m, const ConcorOptions& options);

}  // namespace kovalt

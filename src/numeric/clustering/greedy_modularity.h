#pragma once

#include "core/matrix.h"

namespace kovalt {

struct GreedyModularity {
    /// Groups 1..k, numbered in ascending order of their highest node.
    tivec partition;
    /// The modularity of the partition, in single precision.
    double q = 0;
};

/// Divides the nodes of a valued network into k groups by `merge_by_modularity`: from each node alone, it joins the two
/// groups whose merge raises the modularity most (with `maximize` false: least). The diagonal is not read, and a
/// missing cell is no tie.
///
/// A k of n or more leaves every node alone, and one below 1 ends with a single group. Throws Error("Adjacency matrix
/// sums to zero.") when the weights do. Typically O(n^2 + m d) time for m ties and merges d deep when maximizing on
/// whole, non-negative weights that sum to at most 2^24; O(n^3) otherwise.
[[nodiscard]] GreedyModularity GreedyModularityClustering(const tsmat& weights, int k, bool maximize = true);

/// Cuts scores into a top class (1) and the rest (0) where the indicator of the class correlates best with the
/// scores, trying each top class in descending order of the scores. Returns the lowest-scoring node of the top class,
/// or 0 for no class. Missing scores take no part and are 0; a correlation without a value never wins, so constant
/// scores give all zeros. Among equal correlations the smaller class wins. O(m^2).
[[nodiscard]] int BestTwoClassSplit(tivec& result, const tsvec& scores);

}  // namespace kovalt

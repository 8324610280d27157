#pragma once

#include "core/matrix.h"

namespace kovalt {

struct GreedyModularity {
    /// Groups 1..k, numbered in ascending order of their highest node.
    tivec partition;
    /// The modularity of the partition, in single precision.
    double q = 0;
};

/// Divides the nodes of a valued network into k groups by joining, from each node on its own, the two groups whose
/// merge raises the modularity most (with `maximize` false: least), as Newman 2004 does. The change of a merge is
/// e(g, h) + e(h, g) - 2 a(g) a(h), with e the share of the total weight running from one group to the other and a
/// the share leaving a group. Among equal changes the first pair wins, in the order of the larger group's identifier
/// and then of the smaller's, a group being named by its highest node. The diagonal is not read and the caller gives
/// no missing cell.
///
/// A k of n or more leaves every node alone, and one below 1 ends with a single group. Throws Error("Adjacency matrix
/// sums to zero.") when the weights do. With whole, non-negative weights that sum to at most 2^24 each group keeps
/// its best partner and the changes are updated with the ties merged: O(n^2 + m log m) for m ties, typically. Other
/// weights recompute the shares after every merge: O(n^3).
[[nodiscard]] GreedyModularity GreedyModularityClustering(const tsmat& weights, int k, bool maximize = true);

/// Cuts scores into a top class (1) and the rest (0) where the indicator of the class correlates best with the
/// scores, trying each top class in descending order of the scores. Returns the lowest-scoring node of the top class,
/// or 0 for no class. Missing scores take no part and are 0; a correlation without a value never wins, so constant
/// scores give all zeros. Among equal correlations the smaller class wins. O(m^2).
[[nodiscard]] int BestTwoClassSplit(tivec& result, const tsvec& scores);

}  // namespace kovalt

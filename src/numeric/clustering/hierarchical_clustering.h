#pragma once

#include "core/matrix.h"
#include "numeric/similarity/proximity.h"

namespace kovalt {

/// How close a merged cluster is to a third one. The order is that of the dialogs' lists.
enum class Linkage {
    /// As close as the closer of its parts.
    single,
    complete,
    /// The mean of its parts, weighted by their sizes.
    weighted_average,
    simple_average,
};

/// Nested partitions, finest first. The last has all nodes in one cluster; a lone node has one level, without a value.
struct Hierarchy {
    /// Levels by nodes, with the column labels of the input. A cluster is named by its highest node.
    timat partitions;
    tsvec levels;
};

// Both methods merge the best pair of clusters n - 1 times. Among equals it is the first that the lower triangle shows,
// read row by row. They throw Error unless the matrix is square.

/// Johnson 1967, "Hierarchical clustering schemes". Successive merges at one proximity form a level, which has that
/// value. A missing proximity takes no part in a linkage, and merges only when nothing else is left.
/// Typically O(n^2) time.
[[nodiscard]] Hierarchy JohnsonClusteringToMatrix(const tsmat& proximities, Proximity kind, Linkage linkage);

/// Newman 2004, "Fast algorithm for detecting community structure in networks": the best pair is the one that raises
/// the modularity most (for dissimilarities, least), as `merge_by_modularity` finds it with Q summed in double
/// precision. A level's value is its modularity, and a merge that leaves this unchanged shares its level with the
/// next. A missing weight is 0; with no positive total the weights are not divided. Typically O(n^2 + m d) time for m
/// ties and merges d deep on whole, non-negative similarities, O(n^3) otherwise; O(n^2) memory for the levels.
[[nodiscard]] Hierarchy NewmanClustering(const tsmat& weights, Proximity kind);

}  // namespace kovalt

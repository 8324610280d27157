#pragma once

#include <span>
#include <vector>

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

/// The same nested partitions by the merges that made them, which take O(n) where the levels by nodes take O(n^2).
class MergeHistory {
public:
    /// Every node on its own: one level, without a value.
    explicit MergeHistory(tstrvec labels = {}, int nodes = 0);

    /// The lower cluster becomes part of the higher one at a level, which is that of the last merge or the next.
    void merge(int higher, int lower, int level);
    /// Finest first. There is one at least.
    void set_levels(tsvec levels);

    int nodes() const { return merged_into_.n(); }
    const tsvec& levels() const { return levels_; }
    /// Those of the columns of the proximities.
    const tstrvec& labels() const { return labels_; }

    /// A node's cluster at each level, finest first, as the Hierarchy has them.
    void clusters_of(int node, std::span<int> clusters) const;
    [[nodiscard]] Hierarchy hierarchy() const;

private:
    int cluster_at(int cluster, int level) const;

    struct Merge {
        int higher, lower, level;
    };

    tstrvec labels_;
    tsvec levels_ = tsvec(1, missing_as<float>);
    /// In the order in which they were made.
    std::vector<Merge> merges_;
    /// For each cluster that was merged away, the one it joined and the level at which it did; 0 for the others.
    tivec merged_into_;
    tivec merged_at_;
};

// Both methods merge the best pair of clusters n - 1 times. Among equals it is the first that the lower triangle shows,
// read row by row. They throw Error unless the matrix is square.

/// Agglomerative clustering ("Hierarchical clustering schemes", Psychometrika 32, 1967). Successive merges at one
/// proximity form a level, which has that value. A missing proximity takes no part in a linkage, and merges only when
/// nothing else is left. Typically O(n^2) time.
[[nodiscard]] Hierarchy JohnsonClusteringToMatrix(const tsmat& proximities, Proximity kind, Linkage linkage);
/// The same as merges, working in the cells of the proximities: O(n) memory besides them.
[[nodiscard]] MergeHistory JohnsonMerges(tsmat proximities, Proximity kind, Linkage linkage);

/// Greedy modularity merges ("Fast algorithm for detecting community structure in networks", Physical Review E 69,
/// 2004): the best pair is the one that raises the modularity most (for dissimilarities, least), as
/// `merge_by_modularity` finds it with Q summed in double precision. A level's value is its modularity, and a merge
/// that leaves this unchanged shares its level with the next. A missing weight is 0; with no positive total the weights
/// are not divided. Typically O(n^2 + m d) time for m ties and merges d deep on whole, non-negative similarities,
/// O(n^3) otherwise; O(n^2) memory for the levels.
[[nodiscard]] Hierarchy NewmanClustering(const tsmat& weights, Proximity kind);

}  // namespace kovalt

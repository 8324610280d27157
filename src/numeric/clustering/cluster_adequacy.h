#pragma once

#include <array>

#include "core/matrix.h"

namespace kovalt {

// How well a partition fits proximities, read from the ordered pairs of distinct nodes whose cell is present:
// - Eta, the correlation of the proximity with being in one cluster;
// - Q, the modularity of the partition for the weighted directed ties, with Q-prime = Q k / (k - 1) for k clusters;
// - E-I, the ties between clusters less those within, over both.
// A partition with fewer than two clusters, or a measure without a denominator, is missing.

/// Eta, Q, Q-prime and E-I of one partition, any codes for its n clusters. O(n^2).
[[nodiscard]] tsvec AdequacyOfPartition(const tsmat& proximities, const tivec& partition, bool include_diagonal);

/// The order in which the sums of a partition are gathered, which shows in the last bits of the measures.
enum class AdequacySums {
    /// Cell by cell; Q is the modularity of the clusters' ties, E-I is over the total.
    by_cells,
    /// Block by block of the clusters, in order; Q and the expected share within come from each cluster's shares
    /// of the total, E-I is over the ties between and within.
    by_blocks,
};

/// Eta, Q, Q-prime, E-I and besides:
/// - S, the weight between clusters against the share of it that their pairs of nodes would hold at an even spread,
///   in single precision as it is saved;
/// - Kappa, the share of the weight within clusters beyond the share expected from what each sends and receives,
///   over the most that it could be beyond.
/// A partition with fewer than two clusters has no measures at all, no weight none but Eta. O(n^2).
[[nodiscard]] std::array<double, 6> partition_adequacy(const tsmat& proximities, const tivec& partition,
                                                       bool include_diagonal, AdequacySums order);

/// The four measures, rows "Eta", "Q", "Q-prime" and "E-I", for each column of `partitions` (nodes by partitions),
/// with its column labels. Titled "Measures of cluster adequacy". O(n^2 P).
[[nodiscard]] tsmat ClusterAdequacy(const tsmat& proximities, const timat& partitions, bool include_diagonal);

/// What a hierarchy of nested partitions tells about the proximities it was made from.
struct HierarchySummary {
    /// As ClusterAdequacy, a column for each level, without labels.
    tsmat adequacy;
    /// The share of the nodes in each cluster of each level: a row "CL" c for each cluster of the finest level, and
    /// missing where a level has fewer clusters.
    tsmat sizes;
    /// For each pair of nodes, the value of the first level that has them in one cluster; 0 on the diagonal. Empty
    /// unless asked for.
    tsmat ultrametric;
};

/// `levels` has a row for each level, finest first, and a column for each node, each level numbered 1..k by first
/// appearance and each a union of clusters of the one before; `values` has the value of each level. The sums follow
/// the merges, kept only for the pairs of clusters with ties between them (or, where some cells are missing, with
/// counted cells: the missing or the present ones, whichever are fewer): O(n^2) to read the proximities and
/// O(n + ties) memory, plus O(n) for each merge at worst, rather than O(n^2) for each level. Where nearly every pair
/// has a tie, a full table of the clusters is kept instead, which then costs less. The ultrametric adds an n x n table.
/// Throws Error if the levels are not nested.
[[nodiscard]] HierarchySummary summarize_hierarchy(const tsmat& proximities, const timat& levels, const tsvec& values,
                                                   bool with_ultrametric);

}  // namespace kovalt

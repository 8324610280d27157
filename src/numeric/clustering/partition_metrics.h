#pragma once

#include "core/matrix.h"

namespace kovalt {

/// A summary of partitions of the same n nodes, one partition per row and one column per node, into clusters numbered
/// from 1: a column per partition, with its number of distinct clusters in row 1 ("nClusters") and the share of the
/// nodes in cluster c in row c + 1 ("CL" c). There are rows for the largest number of clusters; a cluster number that
/// a partition does not use holds positive infinity, which counts as missing, and numbers outside 1..n are not counted.
/// Titled "Partition Metrics - each column is a partition", without column labels. O(P n).
[[nodiscard]] tsmat PartitionMetrics(const timat& partitions);

}  // namespace kovalt

/*
 * Counts each partition's cluster sizes into a work table of n rows, then copies the rows that are
 * needed below a row of cluster counts. The work table comes first because the height of the
 * result depends on the largest count over all partitions.
 */
#include "numeric/clustering/partition_metrics.h"

#include <algorithm>
#include <limits>

#include "core/value_index.h"

namespace kovalt {

tsmat PartitionMetrics(const timat& partitions) {
    const int count = partitions.nr();
    const int n = partitions.nc();
    constexpr float unused = std::numeric_limits<float>::infinity();
    tsmat shares(n, count, unused);
    tivec clusters(count);
    for (int p = 1; p <= count; ++p) {
        ValueIndex<int> distinct;
        for (const int c : partitions.row(p)) distinct.appendifnew(c);
        clusters[p] = distinct.n();
        // Rows above the distinct count keep infinity. Classes 1, 1, 2, 1 give two clusters with
        // shares 0.75 and 0.25.
        for (int c = 1; c <= std::min(clusters[p], n); ++c) shares(c, p) = 0;
        for (const int c : partitions.row(p)) {
            if (c >= 1 && c <= n) ++shares(c, p);
        }
        for (int c = 1; c <= n; ++c) {
            if (!is_missing(shares(c, p))) shares(c, p) /= static_cast<float>(n);
        }
    }
    // Without partitions there is no largest element to read, and only the count row is left.
    const int kept = std::min(count > 0 ? *std::ranges::max_element(clusters) : 0, n);
    tsmat table(kept + 1, count);
    table.rdvn.allocsize(kept + 1);
    table.rdvn[1] = "nClusters";
    for (int p = 1; p <= count; ++p) table(1, p) = static_cast<float>(clusters[p]);
    for (int c = 1; c <= kept; ++c) {
        table.rdvn[c + 1] = "CL" + std::to_string(c);
        std::ranges::copy(shares.row(c), table.row(c + 1).begin());
    }
    table.title = "Partition Metrics - each column is a partition";
    return table;
}

}  // namespace kovalt

/*
 * Saves partitions as a nodes-by-levels indicator matrix and, for a clustering, prints a diagram
 * of them. One saver transposes a finished table, the other asks the merge history for one node's
 * row at a time. JohnsonClustering saves first and expands the full hierarchy only when there are
 * few enough nodes to draw.
 */
#include "numeric/clustering/clustering_report.h"

#include <vector>

#include "base/number_text.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "report/partition_diagram.h"

namespace kovalt {

void save_partition_indicator(std::string_view name, const timat& partitions) {
    timat indicator = transposeof(partitions);
    indicator.title = "Partition Indicator Matrix";
    // The row count stands in for the largest cluster number: with at most one cluster per node,
    // up to 32767 nodes fit 16-bit cells.
    const bool is_small = std::in_range<std::int16_t>(indicator.nr());
    save_dataset(name, indicator, older_conventions(is_small ? datatype_of<std::int16_t> : datatype_of<int>));
}

void save_partition_indicator(std::string_view name, const MergeHistory& merges) {
    timat indicator;
    indicator.setdim(merges.nodes(), merges.levels().n(), 1);
    indicator.title = "Partition Indicator Matrix";
    indicator.rdvn = merges.labels();
    for (const float value : merges.levels()) indicator.cdvn.append(FloatToStrPad(value, 0, 3));
    const bool is_small = std::in_range<std::int16_t>(indicator.nr());
    DatasetWriter writer(name, older_conventions(is_small ? datatype_of<std::int16_t> : datatype_of<int>));
    // One row's buffer serves every node, refilled before each write.
    std::vector<int> clusters(indicator.nc());
    for (int node = 1; node <= indicator.nr(); ++node) {
        merges.clusters_of(node, clusters);
        writer.cells().savetyped<int>(clusters);
    }
    writer.finish(indicator);
}

void JohnsonClustering(TextSink& log, tsmat proximities, std::string_view output, const ClusteringOptions& options) {
    // The proximities are moved from here, so nothing below may read them.
    const MergeHistory merges = JohnsonMerges(std::move(proximities), options.kind, options.linkage);
    save_partition_indicator(output, merges);
    if (merges.nodes() <= options.most_nodes_printed) {
        auto [partitions, levels] = merges.hierarchy();
        for (const float value : levels) partitions.rdvn.append(FloatToStrPad(value, 0, 3));
        const tivec order = SortNodesByPartitions(partitions, Levels::last_to_first);
        DisplayOldMatrixOrdered(log, partitions, order, {.title = options.title});
    }
}

}  // namespace kovalt

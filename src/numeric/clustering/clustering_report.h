#pragma once

#include <string>
#include <string_view>

#include "base/text_sink.h"
#include "numeric/clustering/hierarchical_clustering.h"

namespace kovalt {

/// Saves levels-by-nodes partitions as the nodes-by-levels "Partition Indicator Matrix" that a dendrogram is drawn
/// from.
void save_partition_indicator(std::string_view name, const timat& partitions);
/// The same from the merges, a row at a time, labelling each level with its value.
void save_partition_indicator(std::string_view name, const MergeHistory& merges);

struct ClusteringOptions {
    Proximity kind = Proximity::similarity;
    Linkage linkage = Linkage::weighted_average;
    /// Heads the diagram.
    std::string title;
    /// With more nodes the diagram is left out.
    int most_nodes_printed = tmat::display_limit - 1;
};

/// How many analyses end: clusters the proximities, saves the partitions under `output` and prints their diagram.
/// Works in the cells of `proximities`, which a caller that is done with them may move here.
void JohnsonClustering(TextSink& log, tsmat proximities, std::string_view output, const ClusteringOptions& options);

}  // namespace kovalt

#pragma once

#include "graph/graph.h"

namespace kovalt {

/// Over the ordered pairs of nodes; missing if there are none.
struct Fragmentation {
    /// The share of the pairs without a path.
    double plain = missing;
    /// 1 less the mean reciprocal distance.
    double distance_weighted = missing;
};

[[nodiscard]] Fragmentation NetworkFragmentation(const Graph& graph);

/// Whether the pairs of a node that is taken out leave the count, or stay in it without a path.
enum class NodeLoss { removal, isolation };

[[nodiscard]] Fragmentation NetworkFragmentationWithout(tnodelist network, int node, NodeLoss loss);

/// For each node and both measures: the fragmentation without the node, its rise over that of the `whole` network,
/// and the rise as a share of the most that it could be. With column labels. One search of all pairs for each node.
[[nodiscard]] tsmat fragmentation_centrality(const tnodelist& network, const Fragmentation& whole, NodeLoss loss);

}  // namespace kovalt

#pragma once

#include "graph/maximum_flow.h"

namespace kovalt {

/// How the maximum flows between the other nodes depend on each node. All sums run over ordered pairs.
struct FlowBetweenness {
    /// Between all pairs of the whole network.
    tdmat flows;
    /// The total flow among the others.
    tdvec flow_among_others;
    /// How much of that is lost without the node.
    tdvec lost_flow;
    /// The sum of the shares of their own flows that the pairs lose.
    tdvec lost_shares;
};

/// For symmetric capacities: n - 1 flows without each node.
[[nodiscard]] FlowBetweenness undirected_flow_betweenness(FlowNetwork network);
/// For any capacities: each pair's flow again without each node that it passed through.
[[nodiscard]] FlowBetweenness directed_flow_betweenness(FlowNetwork network);

}  // namespace kovalt

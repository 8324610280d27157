/*
 * Measures how much maximum flow between the other nodes is lost when a node is taken out. Both
 * public functions start from zero losses, compare each pair's flow with and without the node
 * through add_loss, and finish with the totals among the others. The undirected one recomputes a
 * whole flow matrix per node, the directed one works pair by pair.
 */
#include "analysis/centrality/betweenness/flow_betweenness.h"

#include "core/marginals.h"
#include "core/vector_math.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

tdvec flow_among_others(const tdmat& flows) {
    const Marginals own = getmarginals(flows, Diagonal::excluded);
    const double total = getsum(own.rows);
    tdvec others;
    // With the diagonal excluded, no cell lies in both the node's row and its column, so nothing
    // is subtracted twice. For three nodes with all flows 2, the total 12 less 4 and 4 leaves 4,
    // the two ordered pairs of the others.
    for (int node = 1; node <= flows.nr(); ++node) others.append(total - own.rows[node] - own.columns[node]);
    return others;
}

FlowBetweenness without_losses(tdmat flows) {
    // Read before the matrix is moved from.
    const int n = flows.nr();
    return {std::move(flows), tdvec(n), tdvec(n), tdvec(n)};
}

void add_loss(FlowBetweenness& result, int node, double flow, double flow_without) {
    // Also keeps pairs without any flow from dividing 0 by 0. A flow of 4 that falls to 1 adds 3
    // to the lost flow and 0.75 to the lost shares.
    if (flow_without == flow) return;
    result.lost_flow[node] += flow - flow_without;
    result.lost_shares[node] += 1 - flow_without / flow;
}

/// Finds one pair's flow, and what it loses without each node.
void add_pair(FlowBetweenness& result, FlowNetwork& network, int source, int sink) {
    const double flow = result.flows(source, sink) = network.PairMaximumFlow(source, sink);
    // Collected in full before any node is removed, because carries_flow tells of the flow just
    // found and the calls below compute new ones. A node that carries nothing can be skipped: the
    // flow found stands without it, so the loss is 0.
    tivec carriers;
    for (int node = 1; flow > 0 && node <= network.n(); ++node) {
        if (node != source && node != sink && network.carries_flow(node)) carriers.append(node);
    }
    for (const int node : carriers) add_loss(result, node, flow, network.PairMaximumFlow(source, sink, node));
}

}  // namespace

FlowBetweenness undirected_flow_betweenness(FlowNetwork network) {
    const int n = network.n();
    FlowBetweenness result = without_losses(EdgeConnectivityMatrix(network));
    for (int node = 1; node <= n; ++node) {
        checkpoint(node - 1, n);
        const tdmat without = EdgeConnectivityMatrix(network, node);
        for (int source = 1; source <= n; ++source) {
            for (int sink = 1; sink <= n; ++sink) {
                if (source != node && sink != node)
                    add_loss(result, node, result.flows(source, sink), without(source, sink));
            }
        }
    }
    result.flow_among_others = flow_among_others(result.flows);
    return result;
}

FlowBetweenness directed_flow_betweenness(FlowNetwork network) {
    const int n = network.n();
    FlowBetweenness result = without_losses(tdmat(n, n));
    for (int source = 1; source <= n; ++source) {
        for (int sink = 1; sink <= n; ++sink) {
            checkpoint(source - 1, n);
            if (sink != source) add_pair(result, network, source, sink);
        }
    }
    // Has to wait until the loops have filled every pair's flow.
    result.flow_among_others = flow_among_others(result.flows);
    return result;
}

}  // namespace kovalt

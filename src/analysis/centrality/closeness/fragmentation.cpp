/*
 * Measures how far a network falls apart, as a whole and after the loss of each node in turn. Both
 * figures come from one pass over the distance totals of the nodes. A lost node is made an isolate
 * and not deleted, and NodeLoss decides only whether it still counts in the number of pairs.
 */
#include "analysis/centrality/closeness/fragmentation.h"

#include "base/arithmetic.h"
#include "core/columns.h"
#include "core/node_list_editing.h"
#include "graph/distance_sweep.h"

namespace kovalt {
namespace {

/// The nodes that are not counted must be isolates.
Fragmentation fragmentation_among(const Graph& graph, int nodes_counted) {
    if (nodes_counted < 2) return {};
    double reached = 0;
    double reciprocal_sum = 0;
    for (const DistanceTotals& node : distance_totals(graph)) {
        reached += node.reached;
        reciprocal_sum += node.reciprocal_sum;
    }
    // The path 1-2-3 plus an isolate has 12 ordered pairs, 6 of them reached, with a reciprocal
    // sum of 5. That gives 0.5 and 1 - 5/12 = 0.583.
    const double pairs = nodes_counted * (nodes_counted - 1.0);
    return {.plain = (pairs - reached) / pairs, .distance_weighted = 1 - reciprocal_sum / pairs};
}

// A rise from 0.2 to 0.6 gives 0.4 / 0.8 = 0.5. A fall gives 0, and so does a `before` of 1, which
// leaves no room to rise and would make the divisor 0.
double share_of_possible_rise(double after, double before) {
    if (either_missing(after, before)) return missing;
    return after > before ? (after - before) / (1 - before) : 0;
}

}  // namespace

Fragmentation NetworkFragmentation(const Graph& graph) { return fragmentation_among(graph, graph.n()); }

// The network is taken by value, so each call isolates its node in a whole network and not in one
// already cut by the call before.
Fragmentation NetworkFragmentationWithout(tnodelist network, int node, NodeLoss loss) {
    isolatenode(network, node);
    return fragmentation_among(network, loss == NodeLoss::removal ? network.nr() - 1 : network.nr());
}

tsmat fragmentation_centrality(const tnodelist& network, const Fragmentation& whole, NodeLoss loss) {
    tsmat table(network.nr(), 6);
    table.cdvn = {"Frag", "DwFrag", "FragDiff", "DwFragDiff", "PctFragChg", "PctDwFragChg"};
    for (int node = 1; node <= network.nr(); ++node) {
        const auto [plain, weighted] = NetworkFragmentationWithout(network, node, loss);
        copyvec2row(
            table, node,
            std::array{plain, weighted, Difference(plain, whole.plain), Difference(weighted, whole.distance_weighted),
                       share_of_possible_rise(plain, whole.plain),
                       share_of_possible_rise(weighted, whole.distance_weighted)});
    }
    return table;
}

}  // namespace kovalt

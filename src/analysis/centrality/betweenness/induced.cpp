#include "analysis/centrality/betweenness/induced.h"

#include "base/arithmetic.h"
#include "core/node_list_editing.h"
#include "core/vector_math.h"
#include "graph/distance_sweep.h"
#include "graph/two_paths.h"

namespace kovalt {
namespace {

/// The number of ordered pairs at each distance; element n counts those without a path among `members` nodes.
tdvec all_pairs_by_distance(const Graph& graph, int members) {
    tdvec pairs = pairs_by_distance(graph);
    pairs[graph.n()] = members * (members - 1.0) - getsum(pairs);
    return pairs;
}

/// A pair at distance d hands out d - 1 among nodes and d among arcs, so the sums of betweenness need no search of
/// their own.
InducedCentrality path_contributions(const tdvec& pairs_with, const tdvec& pairs_without, int k) {
    const int n = pairs_with.n();
    InducedCentrality node;
    for (int distance = 1; distance <= n; ++distance) {
        const double gain = pairs_with[distance] - pairs_without[distance];
        if (distance <= k) node.pairs_within_k += gain;
        node.distance_sum -= gain * distance;
        node.reciprocal_distance_sum += gain / distance;
        node.reversed_distance_sum += gain * (n - distance);
        if (distance == n) break;
        node.unreachable_pairs += gain;
        node.node_betweenness_sum += gain * (distance - 1);
        node.edge_betweenness_sum += gain * distance;
    }
    return node;
}

/// Each pair of nodes that send an arc to the same receiver is lost with any of the three.
void add_shared_receivers(const Graph& incoming, tvec<InducedCentrality>& nodes) {
    for (int receiver = 1; receiver <= incoming.n(); ++receiver) {
        const int senders = incoming.getnumalters(receiver);
        nodes[receiver].overlap += static_cast<double>(PairCount(senders));
        for (const int sender : incoming.getalters(receiver)) nodes[sender].overlap += senders - 1;
    }
}

void add_transitive_triples(const Graph& graph, tvec<InducedCentrality>& nodes) {
    for_each_two_path(graph, [&](const TwoPath& path) {
        if (!path.closed) return;
        for (const int member : {path.start, path.middle, path.end}) ++nodes[member].transitive_triples;
    });
}

}  // namespace

tvec<InducedCentrality> induced_centralities(tnodelist network, int k) {
    removereflexiveties(network);
    const Graph graph(network);
    const int n = graph.n();
    if (n == 0) return {};

    tvec<InducedCentrality> nodes;
    const tdvec all_pairs = all_pairs_by_distance(graph, n);
    for (int node = 1; node <= n; ++node) {
        tnodelist rest = network;
        isolatenode(rest, node);
        nodes.append(path_contributions(all_pairs, all_pairs_by_distance(rest, n - 1), k));
    }
    add_shared_receivers(graph.reversed(), nodes);
    add_shared_receivers(graph, nodes);
    add_transitive_triples(graph, nodes);
    return nodes;
}

}  // namespace kovalt

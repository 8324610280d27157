#pragma once

#include "core/node_list.h"

namespace kovalt {

/// What a node contributes to properties of the whole network: how much more there is of each with the node than
/// without it, or of the first two, how much less. A pair without a path is at distance n.
struct InducedCentrality {
    double distance_sum = 0;
    double unreachable_pairs = 0;

    double pairs_within_k = 0;
    double reciprocal_distance_sum = 0;
    /// Of n minus the distance.
    double reversed_distance_sum = 0;
    double node_betweenness_sum = 0;
    double edge_betweenness_sum = 0;
    /// The alters that pairs of nodes share, outgoing and incoming ones counted apart.
    double overlap = 0;
    double transitive_triples = 0;
};

/// For each node of a square network. The pairs of a removed node stay among the unreachable ones, and leave all other
/// sums. Costs one sweep over all distances for each node.
[[nodiscard]] tvec<InducedCentrality> induced_centralities(tnodelist network, int k);

}  // namespace kovalt

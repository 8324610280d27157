#pragma once

#include "graph/graph.h"
#include "graph/score_scaling.h"

namespace kovalt {

// What each node reaches, distance by distance. For what reaches each node, start from the reversed graph.

/// Cell (i, d) is the number of nodes at distance d from node i. The last column is the longest distance that occurs.
[[nodiscard]] timat distance_counts(const Graph& graph);

/// For each node, the sum of weight(distance) over the other nodes that it reaches.
template <class Weight>
[[nodiscard]] tdvec weighted_reach(const timat& counts, Weight weight) {
    tdvec sums(counts.nr());
    for (int distance = 1; distance <= counts.nc(); ++distance) {
        const double each = weight(distance);
        for (int node = 1; node <= counts.nr(); ++node) {
            // A weight that has overflowed must not spoil the nodes that have nobody so far away.
            if (counts(node, distance) > 0) sums[node] += each * counts(node, distance);
        }
    }
    return sums;
}

/// A node at distance d weighs beta^(d - 1). Normalized, over n - 1.
[[nodiscard]] tdvec beta_reach(const timat& counts, double beta, Scaling scaling);

/// A node at distance d weighs 1 / d, and the node itself 1. Normalized, over n.
[[nodiscard]] tdvec distance_weighted_reach(const timat& counts, Scaling scaling);

/// Cell (i, d), under the label "d1", "d2" and so on, is the share of the others that node i reaches within d steps.
/// The columns end where every node has reached all others, and otherwise at n - 1.
[[nodiscard]] tsmat shares_reached(const timat& counts);

}  // namespace kovalt

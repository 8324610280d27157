#pragma once

#include <cstdint>
#include <functional>

#include "core/matrix.h"
#include "graph/graph.h"

namespace kovalt {

// The bridging extent of an arc p -> q is the length of a shortest path from p to q that avoids it: the arc is then a
// k-local bridge for that k. A missing cell is no arc, as in every Graph built from a matrix.

/// What the cells of pairs that are no arc hold.
enum class NonAdjacentFill { zeros, geodesic_distance, missing };

/// What an arc whose removal leaves no path from p to q gets.
enum class DisconnectedArc {
    missing,
    /// One more than the largest distance: of the extents found, and with the geodesic fill of the fill's cells too.
    /// With none, missing.
    max_observed_plus_one,
    /// n, the number of nodes.
    node_count,
};

struct BridgingOptions {
    NonAdjacentFill fill = NonAdjacentFill::zeros;
    DisconnectedArc disconnected = DisconnectedArc::node_count;
    /// Whether a loop p -> p is examined, which gives it 0, or keeps the fill value of its cell.
    bool examine_loops = false;
};

struct BridgingExtents {
    /// n x n, single precision, without labels: cell (p, q) is the extent of the arc p -> q, else the fill value. With
    /// the geodesic fill, a pair without a path holds n and the diagonal 0.
    tsmat extents;
    /// The arcs examined, each distinct arc once.
    std::int64_t arcs = 0;
};

/// `on_node(p)` is called before the arcs of node p are examined, p = 1..n in order; the search polls for STOP there.
/// One breadth-first search per arc, each ending at its target: O(arcs x (nodes + arcs)) at worst, and memory for the
/// n x n result.
BridgingExtents bridging_extents(const Graph& graph, const BridgingOptions& options,
                                 const std::function<void(int node)>& on_node = {});

}  // namespace kovalt

#pragma once

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

// Taking a square network apart by betweenness, which is computed anew after each step.

/// The levels at which a network falls into more weak components as its most between arcs are removed.
struct EdgeHierarchy {
    /// The betweenness of the arcs whose removal made each level.
    tdvec scores;
    /// A row for each level, holding the component of each node.
    timat components;
};

/// Arcs that share the highest score go together.
[[nodiscard]] EdgeHierarchy HierarchicalEdgeComponents(tnodelist network);

/// Removes the nodes that lie between no others, round after round, ignoring the directions of ties. Gives the number
/// of rounds in which each node took part; the last round removes all that are left, or none.
[[nodiscard]] tivec betweenness_depths(tnodelist network);

}  // namespace kovalt

#pragma once

#include "graph/graph.h"

namespace kovalt {

// Core numbers by the bucket method ("An O(m) algorithm for cores decomposition of networks", 2003), with a node's
// degree counted over the arcs it sends.

/// The k-core is the largest set of nodes in which each member sends arcs to at least k other members; a node's core
/// number is the largest k whose core holds it. Equivalently: at k = 1, 2, 3, ... remove, until none is left, every
/// node that sends fewer than k arcs to the nodes still there; those still there after level k have core number k or
/// more. So a node without alters has 0, and the removal order within a level does not matter.
///
/// Loops are no arcs; a repeated arc counts each time. In a symmetric graph these are the cores of the undirected
/// network; for the cores of a directed one by ties in either direction, pass `graph.symmetrized()`.
/// O(nodes + arcs) in time and memory.
tivec CoreNumbers(const Graph& graph);

}  // namespace kovalt

#pragma once

#include "graph/graph.h"

namespace kovalt {

/// The number of paths from each node to each other that share no node but their ends, the direct tie included:
/// maximum flows on one split network, in which a node is an entry and an exit joined by an arc of capacity 1, each
/// flow leaving out the arc of the pair's own tie. Loops count 1 on the diagonal; otherwise it holds 0.
/// A symmetric network takes n(n - 1)/2 flows, any other n(n - 1); each costs the arcs once per length of augmenting
/// path. Can be stopped.
[[nodiscard]] timat PointConnectivity(const Graph& ties, bool symmetric);

}  // namespace kovalt

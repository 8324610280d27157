#pragma once

#include "graph/graph.h"

namespace kovalt {

// A two-path is a pair of arcs i -> j -> k among three different nodes.

/// The share of the two-paths that an arc i -> k closes; missing if there are none.
double countclosure(const Graph& graph);

/// 1 at (i, k) for every two-path, closed or not.
tsmat getclosure(const Graph& graph);

}  // namespace kovalt

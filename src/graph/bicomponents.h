#pragma once

#include <vector>

#include "graph/graph.h"

namespace kovalt {

/// The bi-connected components (blocks) of an undirected network given with an arc each way, in the order in which a
/// depth-first search from nodes 1, 2, ... in list order completes them ("Efficient algorithms for graph
/// manipulation", Communications of the ACM 16, 1973). Each block lists its members ascending; an isolate is in none.
/// O(n + arcs).
[[nodiscard]] std::vector<std::vector<int>> bicomponents(const Graph& edges);

}  // namespace kovalt

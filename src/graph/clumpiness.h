#pragma once

#include "graph/graph.h"

namespace kovalt {

/// How much of the overlap of out-neighbourhoods falls on tied pairs rather than on pairs two steps apart:
/// 1 - S2 / (S1 + S2), where S1 sums |out(i) and out(j)| over the ordered pairs at distance 1 and S2 over those at
/// distance 2 (loops take no part). Missing when both sums are 0. O(n + the arcs of each node's two-step
/// neighbourhood), in O(n) memory.
[[nodiscard]] double ClumpinessIndex(const Graph& network);

}  // namespace kovalt

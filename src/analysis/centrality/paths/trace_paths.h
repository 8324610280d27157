#pragma once

#include "graph/graph.h"

namespace kovalt {

/// Every path of at most `max_length` arcs (0: of any length) from one node to another that visits no node twice, each
/// as a row of its nodes, in the order of the lists of alters. Their number can grow exponentially.
[[nodiscard]] tnodelist TracePathsUpTo(const Graph& graph, int from, int to, int max_length);

}  // namespace kovalt

#pragma once

#include <cstdint>
#include <utility>

#include "core/node_list.h"

namespace kovalt {

/// Whether every arc has its reverse. O(nodes + arcs).
bool issymmetric(const tnodelist& list);
/// The same lists in the same order.
bool isidentical(const tnodelist& a, const tnodelist& b);

/// The egos that have this alter, ascending. Scans every list.
tivec egosof(const tnodelist& list, int alter);
/// The node's alters in list order, then the other egos that have it; each once, and never the node itself. Scans
/// every list: to visit all neighbourhoods, take those of Graph::symmetrized().
tivec getneighbors(const tnodelist& list, int node);
/// The alters that two egos share, in the order of the longer list (b's, if neither is).
tivec getalterintersection(const tnodelist& list, int a, int b);

/// The pair at this position of (1, 2), (1, 3), ..., (1, n), (2, 3), ..., (n - 1, n).
std::pair<int, int> indextopair(std::int64_t position, int n);

}  // namespace kovalt

#pragma once

#include <vector>

#include "core/node_list.h"
#include "graph/tie_numbering.h"

namespace kovalt {

/// A node for each tie, two of them adjacent when their ties share an endpoint, whatever their direction. Cost: for
/// each node, the pairs of its ties.
[[nodiscard]] tnodelist line_graph(int nodes, const std::vector<NumberedTie>& ties);

}  // namespace kovalt

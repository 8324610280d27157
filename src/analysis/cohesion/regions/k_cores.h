#pragma once

#include "graph/graph.h"

namespace kovalt {

struct KCoreLevels {
    tivec coreness;
    /// A row for each level k at which the components of the k-core, each node outside it alone, are more than at
    /// the level before and fewer than the nodes; labelled with the highest level at which that partition holds.
    /// Components are numbered by their lowest nodes.
    timat partitions;
};

/// The nested k-cores of an undirected network, given with an arc each way. Core numbers come from bucket peeling;
/// components are labelled only at k = 1 and at the levels that remove nodes, so the cost is O(n + arcs) for each
/// distinct core number.
KCoreLevels k_core_levels(const Graph& edges);

}  // namespace kovalt

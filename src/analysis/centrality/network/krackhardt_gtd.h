#pragma once

#include "graph/graph.h"

namespace kovalt {

/// How closely a network resembles an out-tree, for which all four are 1 ("Graph Theoretical Dimensions of Informal
/// Organizations", Computational Organization Theory, 1994). A measure is missing where no network of these
/// components could violate it.
struct GtdMeasures {
    /// The share of the pairs that lie in one weak component.
    double connectedness;
    /// Of the pairs with a path, the share that has none back.
    double hierarchy;
    /// Falls with each edge that its component could do without.
    double efficiency;
    /// Falls with each pair of a component that no single node reaches.
    double lub;
};

/// Self-loops do not count. Two searches for each strong component, in O(nodes + arcs) memory.
[[nodiscard]] GtdMeasures KrackhardtGTD(const Graph& graph);

}  // namespace kovalt

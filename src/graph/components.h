#pragma once

#include "graph/graph.h"

namespace kovalt {

/// What puts two nodes in one component. In an undirected network all three agree, numbers included.
enum class Connection {
    /// A path, whatever the directions of its arcs. Numbered in the order of their lowest nodes.
    weak,
    /// Paths in both directions. A component is numbered after all those that it reaches.
    strong,
    /// The lowest node not yet in a component starts the next, and takes all other such nodes that it reaches.
    outward,
};

struct Components {
    /// The component of each node, 1..count.
    tivec label;
    int count = 0;
};

/// O(nodes + arcs). Of a matrix: `getcomponents(Graph(m), ...)`, with a predicate for another threshold than 0.
Components getcomponents(const Graph& graph, Connection connection);

/// The same components numbered in the order of their lowest nodes, as the weak and outward ones already are.
[[nodiscard]] Components numbered_by_lowest_node(const Components& components);

/// Whether there is exactly one component. With `outward`: whether node 1 reaches all others.
inline bool isconnected(const Graph& graph, Connection connection) {
    return getcomponents(graph, connection).count == 1;
}

/// The members of the component with the most nodes, ascending; of equal ones, that of the lowest node. Empty for no
/// nodes. O(nodes + arcs).
[[nodiscard]] tivec largest_component(const Graph& graph, Connection connection);

/// One row for each outward component, holding its members in depth-first order.
tnodelist ComponentMemberLists(const Graph& graph);

}  // namespace kovalt

/*
 * Labels nodes by component through depth-first walks, whose enter and leave callbacks do the
 * bookkeeping. Outward components take a new number for each walk that starts, and weak ones are
 * the outward ones of the symmetrized graph. Strong ones need visiting numbers, low links and a
 * stack. Member lists, renumbering and the largest component build on these.
 */
#include "graph/components.h"

#include <algorithm>
#include <vector>

#include "graph/depth_first.h"

namespace kovalt {
namespace {

/// Calls `found(component, node)` for each node as it is labelled.
template <class Found>
Components outward_components(const Graph& graph, Found found) {
    Components components{tivec(graph.n())};
    const auto enter = [&](int from, int node) {
        if (components.label[node] != 0) return false;
        // Only a root is entered from 0, so a number is used up just when an unlabelled node
        // starts a walk.
        if (from == 0) ++components.count;
        components.label[node] = components.count;
        found(components.count, node);
        return true;
    };
    for (int root = 1; root <= graph.n(); ++root) depth_first(graph, root, enter, [](int, int) {});
    return components;
}

/// One depth-first search with low links ("Depth-First Search and Linear Graph Algorithms", SIAM Journal on Computing
/// 1, 1972).
Components strong_components(const Graph& graph) {
    Components components{tivec(graph.n())};
    tivec index(graph.n()), lowest(graph.n());
    std::vector<int> unlabelled;
    int visited = 0;

    const auto enter = [&](int from, int node) {
        if (index[node] != 0) {
            // A visited node without a label is still on the stack and can reach the node we come
            // from. A labelled one belongs to a finished component and must not lower the link.
            if (components.label[node] == 0) lowest[from] = std::min(lowest[from], index[node]);
            return false;
        }
        index[node] = lowest[node] = ++visited;
        unlabelled.push_back(node);
        return true;
    };
    const auto leave = [&](int from, int node) {
        // The node reaches an earlier one that is still unlabelled, so its component stays open
        // and the link passes up.
        if (lowest[node] < index[node]) {
            lowest[from] = std::min(lowest[from], lowest[node]);
            return;
        }
        ++components.count;
        // The node was the first visited of its component, and the others lie above it on the
        // stack. The loop stops once the node itself is labelled and removed.
        for (; components.label[node] == 0; unlabelled.pop_back())
            components.label[unlabelled.back()] = components.count;
    };
    for (int root = 1; root <= graph.n(); ++root) depth_first(graph, root, enter, leave);
    return components;
}

}  // namespace

Components getcomponents(const Graph& graph, Connection connection) {
    if (connection == Connection::strong) return strong_components(graph);
    if (connection == Connection::weak) return getcomponents(graph.symmetrized(), Connection::outward);
    return outward_components(graph, [](int, int) {});
}

Components numbered_by_lowest_node(const Components& components) {
    tivec order(components.count);
    Components renumbered{tivec(components.label.n()), components.count};
    int next = 0;
    for (int node = 1; node <= components.label.n(); ++node) {
        // Maps an old number to its new one, 0 until first met: labels 3, 1, 3, 2 become 1, 2, 1,
        // 3.
        int& code = order[components.label[node]];
        if (code == 0) code = ++next;
        renumbered.label[node] = code;
    }
    return renumbered;
}

tnodelist ComponentMemberLists(const Graph& graph) {
    tnodelist members(0, graph.n());
    outward_components(graph, [&](int component, int node) {
        // Numbers rise by one and a root is reported first, so one added row is enough.
        if (component > members.nr()) members.addlist({});
        members.appendalter(component, node);
    });
    return members;
}

tivec largest_component(const Graph& graph, Connection connection) {
    const Components components = numbered_by_lowest_node(getcomponents(graph, connection));
    std::vector<int> sizes(components.count + 1, 0);
    for (const int c : components.label) ++sizes[c];
    int largest = 0;
    for (int c = 1; c <= components.count; ++c) {
        // The strict comparison keeps the first of equal sizes, which the renumbering has made the
        // one with the lowest node.
        if (largest == 0 || sizes[c] > sizes[largest]) largest = c;
    }
    tivec members;
    for (int i = 1; i <= components.label.n(); ++i) {
        if (components.label[i] == largest) members.append(i);
    }
    return members;
}

}  // namespace kovalt

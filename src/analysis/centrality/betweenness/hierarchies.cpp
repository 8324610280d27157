/*
 * Takes a network apart by betweenness, working on its own copy. One way strips top-scoring arcs
 * and keeps a level whenever the number of components changes. The other strips nodes whose score
 * is below the tolerance and counts the rounds that each node lasted.
 */
#include "analysis/centrality/betweenness/hierarchies.h"

#include <numeric>
#include <vector>

#include "core/columns.h"
#include "core/node_list_editing.h"
#include "graph/betweenness.h"
#include "graph/components.h"
#include "graph/edge_removal.h"

namespace kovalt {
EdgeHierarchy HierarchicalEdgeComponents(tnodelist network) {
    removereflexiveties(network);
    // The width is read before the next line moves the network away.
    EdgeHierarchy hierarchy{.components = timat(0, network.nr())};
    EdgeRemoval removal(std::move(network), TopArcs::near_highest);
    int last_count = 0;
    // A single arc is removed only if it is the network's one arc.
    for (int fewest_arcs = 1; removal.arcs_left() >= fewest_arcs; fewest_arcs = 2) {
        removal.step();
        const Components& components = removal.components();
        if (components.count == last_count) continue;
        last_count = components.count;
        copyvec2row(hierarchy.components, hierarchy.scores.append(removal.top_score()), components.label);
    }
    return hierarchy;
}

tivec betweenness_depths(tnodelist network) {
    symunion(network);
    tivec depths(network.nr());
    std::vector<int> left(network.nr());
    std::iota(left.begin(), left.end(), 1);
    for (bool shrinking = true; shrinking && !left.empty();) {
        const tdvec scores = AdjacencyBetweenness(network);
        const auto between_none = [&](int node) { return scores[node] < tolerance; };
        for (const int node : left) {
            ++depths[node];
            // The whole round is judged by scores taken at its start, so the order of removal has
            // no effect. On the undirected path 1-2-3 the ends go first, giving depths 1, 2, 1.
            if (between_none(node)) isolatenode(network, node);
        }
        shrinking = std::erase_if(left, between_none) > 0;
    }
    return depths;
}

}  // namespace kovalt

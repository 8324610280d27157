#include "analysis/centrality/betweenness/hierarchies.h"

#include <numeric>
#include <vector>

#include "core/columns.h"
#include "core/node_list_editing.h"
#include "graph/betweenness.h"
#include "graph/components.h"

namespace kovalt {
namespace {

/// Removes the arcs of the highest betweenness, and returns that.
double remove_most_between_arcs(tnodelist& network) {
    // Equal scores are summed in different orders, and so differ in their last digits.
    constexpr double rounding = 1e-5;
    const tsmat scores = NodeAndEdgeBetweenness(network).arcs;
    const double highest = std::ranges::max(scores.cells());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (int position = network.getnumalters(ego); position >= 1; --position) {
            if (scores(ego, network.getalters(ego)[position]) >= highest * (1 - rounding))
                network.removejth(ego, position);
        }
    }
    return highest;
}

}  // namespace

EdgeHierarchy HierarchicalEdgeComponents(tnodelist network) {
    removereflexiveties(network);
    EdgeHierarchy hierarchy{.components = timat(0, network.nr())};
    int last_count = 0;
    // A single arc is removed only if it is the network's one arc.
    for (int fewest_arcs = 1; network.countarcs() >= fewest_arcs; fewest_arcs = 2) {
        const double score = remove_most_between_arcs(network);
        const Components components = getcomponents(network, Connection::weak);
        if (components.count == last_count) continue;
        last_count = components.count;
        copyvec2row(hierarchy.components, hierarchy.scores.append(score), components.label);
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
            if (between_none(node)) isolatenode(network, node);
        }
        shrinking = std::erase_if(left, between_none) > 0;
    }
    return depths;
}

}  // namespace kovalt

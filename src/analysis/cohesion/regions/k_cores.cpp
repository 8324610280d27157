#include "analysis/cohesion/regions/k_cores.h"

#include <algorithm>

#include "graph/components.h"
#include "graph/core_numbers.h"

namespace kovalt {
namespace {

/// The components of the subgraph of the nodes whose core number is at least k; every other node is one alone.
Components components_of_core(const Graph& edges, const tivec& coreness, int k) {
    const int n = edges.n();
    const auto each_edge = [&](auto visit) {
        for (int node = 1; node <= n; ++node) {
            if (coreness[node] < k) continue;
            for (const int alter : edges.getalters(node)) {
                if (coreness[alter] >= k) visit(node, alter);
            }
        }
    };
    std::size_t arcs = 0;
    each_edge([&](int, int) { ++arcs; });
    const Graph core = Graph::of_arcs(n, each_edge, arcs);
    // The core is undirected, so its outward components are the weak ones, numbers included.
    return getcomponents(core, Connection::outward);
}

}  // namespace

KCoreLevels k_core_levels(const Graph& edges) {
    const int n = edges.n();
    KCoreLevels levels{CoreNumbers(edges)};
    const int highest = n > 0 ? std::ranges::max(levels.coreness) : 0;
    tivec removed_at(highest + 2);
    for (const int core : levels.coreness) ++removed_at[core + 1];

    std::vector<tivec> rows;
    std::vector<int> labels;
    int previous_count = 0;
    // Level k peels the nodes of core number k - 1; after the level above the highest none are left.
    for (int k = 1; k <= highest + 1; ++k) {
        if (removed_at[k] == 0 && k > 1) {
            if (!labels.empty()) labels.back() = k;
            continue;
        }
        Components components = components_of_core(edges, levels.coreness, k);
        if (components.count > previous_count && components.count < n) {
            rows.push_back(std::move(components.label));
            labels.push_back(k);
        }
        previous_count = components.count;
    }

    levels.partitions.allocsize(static_cast<int>(rows.size()), n);
    for (int r = 1; r <= levels.partitions.nr(); ++r) {
        for (int node = 1; node <= n; ++node) levels.partitions(r, node) = rows[r - 1][node];
        levels.partitions.rdvn.append(std::to_string(labels[r - 1]));
    }
    return levels;
}

}  // namespace kovalt

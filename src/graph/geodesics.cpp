/*
 * Counts shortest paths by recording, during a breadth-first search, the arcs that lead further
 * from the source, and then passing counts along them. One search object serves all sources in
 * turn, so its results hold only until the next search. The tables of distances, counts and shares
 * are filled from these searches.
 */
#include "graph/geodesics.h"

#include "platform/progress.h"

namespace kovalt {

Geodesics::Geodesics(const Graph& graph)
    : graph_(graph), search_(graph.n()), count_(graph.n()), arcs_(graph.countarcs() + 1) {}

void Geodesics::from(int source, int max_distance) {
    // The order still lists the nodes of the previous search, so this must precede the new one;
    // only counts that were set are cleared.
    for (const int node : search_.order()) count_[node] = 0;

    // Every arc is written down, and kept only if it leads further out: cheaper than a branch.
    Arc* end = arcs_.data();
    search_.from(graph_, source, {max_distance}, [&](int from, int to) {
        const bool leads_out = search_.distance(to) > search_.distance(from);
        *end = {from, to};
        end += leads_out;
        return true;
    });
    arcs_found_ = end - arcs_.data();

    count_[source] = 1;
    // Arcs come by increasing distance, so a node's count is complete before it is passed on. With
    // arcs 1-2, 1-3, 2-4 and 3-4, node 4 gets 1 + 1 = 2 paths from node 1.
    for (const auto [from, to] : arcs()) count_[to] += count_[from];
}

GeodesicCounts GeodesicDistancesAndCounts(const Graph& graph, UnreachedCode unreached) {
    const int n = graph.n();
    // Without a code, unreached pairs get n, one more than the longest possible distance.
    GeodesicCounts all{timat(n, n, unreached.value_or(n)), tdmat(n, n)};
    Geodesics geodesics(graph);
    for (int source = 1; source <= n; ++source) {
        checkpoint(source - 1, n);
        geodesics.from(source);
        for (const int node : geodesics.search().order()) {
            all.distances(source, node) = geodesics.search().distance(node);
            all.counts(source, node) = geodesics.count(node);
        }
    }
    return all;
}

tdmat geodesic_counts(const Graph& graph) {
    const int n = graph.n();
    tdmat counts(n, n);
    Geodesics geodesics(graph);
    for (int source = 1; source <= n; ++source) {
        checkpoint(source - 1, n);
        geodesics.from(source);
        for (const int node : geodesics.search().order()) counts(source, node) = geodesics.count(node);
    }
    return counts;
}

tsmat3 BuildGeodesicCube(const tnodelist& list) {
    const int n = list.nr();
    tsmat3 cube(n, n, n);
    cube.rdvn = cube.mdvn = list.rdvn;
    cube.cdvn = list.cdvn;
    const auto [distance, count] = GeodesicDistancesAndCounts(list);
    for (int via = 1; via <= n; ++via) {
        checkpoint(via - 1, n);
        tsmat& shares = cube.level(via);
        for (int from = 1; from <= n; ++from) {
            // Below 1 are the node itself and unreached nodes, so endpoints get no share.
            if (distance(from, via) < 1) continue;
            for (int to = 1; to <= n; ++to) {
                if (distance(via, to) < 1 || distance(from, via) + distance(via, to) != distance(from, to)) continue;
                shares(from, to) = static_cast<float>(count(from, via) * count(via, to) / count(from, to));
            }
        }
    }
    return cube;
}

}  // namespace kovalt

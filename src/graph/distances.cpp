/*
 * Turns breadth-first searches into distances and reachability. The functions with given sources
 * share a helper that fills a vector with the unreached code, then overwrites the nodes the search
 * visited. The matrix functions pass sweep_distances a callback that receives the nodes found at
 * one distance from one ego, so cells it does not write keep their starting value.
 */
#include "graph/distances.h"

#include <array>

#include "graph/distance_sweep.h"

namespace kovalt {
namespace {

template <class Follow = EveryArc>
tivec distances_from(const Graph& graph, std::span<const int> sources, UnreachedCode unreached, Follow follow = {}) {
    BreadthFirst search(graph.n());
    search.from(graph, sources, {}, follow);
    tivec distances(graph.n(), unreached.value_or(graph.n()));
    for (const int node : search.order()) distances[node] = search.distance(node);
    return distances;
}

}  // namespace

template <class T>
Distances<T> getdistances(const Graph& graph, UnreachedCode unreached) {
    const int n = graph.n();
    // Every ordered pair of different nodes starts as unreached, 4 * 3 = 12 for 4 nodes, and each
    // batch found is taken off. The product is 64-bit because 50000 * 49999 overflows an int.
    Distances<T> result{DenseMatrix<T>(n, n, static_cast<T>(unreached.value_or(n))), std::int64_t{n} * (n - 1)};
    for (int i = 1; i <= n; ++i) result.d(i, i) = 0;
    sweep_distances(graph, [&](const NodesAtDistance& found) {
        const std::span<T> row = result.d.row(found.ego);
        found.for_each([row, distance = static_cast<T>(found.distance)](int node) { row[node - 1] = distance; });
        result.unreachable -= found.count();
    });
    return result;
}

tivec getdistfrom(const Graph& graph, int ego, UnreachedCode unreached) {
    return distances_from(graph, std::array{ego}, unreached);
}

tivec getdistfromset(const Graph& graph, std::span<const int> group, UnreachedCode unreached) {
    return distances_from(graph, group, unreached);
}

tivec getdistfromwithout(const Graph& graph, int ego, std::span<const int> removed, UnreachedCode unreached) {
    tbvec is_removed(graph.n());
    for (const int node : removed) is_removed.at(node) = true;
    // Only the node an arc enters is tested, so an ego listed among the removed is still the
    // source.
    return distances_from(graph, std::array{ego}, unreached, [&](int, int to) { return !is_removed[to]; });
}

int getdistance(const tnodelist& list, int ego, int alter, UnreachedCode unreached) {
    const int n = list.nr();
    check_index(alter, n);
    BreadthFirst search(n);
    // The list may have more columns than rows, but the search holds n nodes: with 3 rows and 5
    // columns, arcs to 4 and 5 are passed over.
    search.from(list, ego, {.target = alter}, [n](int, int to) { return to <= n; });
    return search.distance_or(alter, unreached.value_or(n));
}

tnodelist within_classes(const tnodelist& list, const tivec& attribute) {
    tnodelist within(list.nr(), list.nc());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        for (const int alter : list.getalters(ego)) {
            if (attribute.at(ego) == attribute.at(alter)) within.appendalter(ego, alter);
        }
    }
    return within;
}

template <class T>
DenseMatrix<T> getwithindist(const Graph& graph, int max_distance, Diagonal diagonal) {
    DenseMatrix<T> within(graph.n(), graph.n());
    // A node reaches itself over 0 arcs, so only a negative limit excludes it here.
    for (int i = 1; i <= graph.n(); ++i) within(i, i) = diagonal == Diagonal::included && max_distance >= 0;
    const auto mark = [&](const NodesAtDistance& found) {
        found.for_each([row = within.row(found.ego)](int node) { row[node - 1] = 1; });
    };
    sweep_distances(graph, mark, max_distance);
    return within;
}

template Distances<int> getdistances(const Graph&, UnreachedCode);
template Distances<float> getdistances(const Graph&, UnreachedCode);
template timat getwithindist(const Graph&, int, Diagonal);
template tsmat getwithindist(const Graph&, int, Diagonal);

}  // namespace kovalt

#pragma once

#include <span>
#include <vector>

#include "core/matrix3.h"
#include "graph/breadth_first.h"
#include "graph/distances.h"
#include "graph/graph.h"

namespace kovalt {

struct Arc {
    int from, to;
};

/// The shortest paths from one source at a time: a breadth-first search that also counts them. The graph must outlive
/// this object.
class Geodesics {
public:
    explicit Geodesics(const Graph& graph);
    explicit Geodesics(Graph&&) = delete;

    /// O(nodes and arcs reached).
    void from(int source, int max_distance = any_distance);

    /// The distances, and the order in which the nodes were reached.
    const BreadthFirst& search() const { return search_; }
    /// The number of shortest paths to a node: 1 for the source, 0 if there is none.
    double count(int node) const { return count_[node]; }
    /// The arcs that lie on a shortest path, by increasing distance from the source.
    std::span<const Arc> arcs() const { return {arcs_.data(), arcs_found_}; }

private:
    const Graph& graph_;
    BreadthFirst search_;
    tdvec count_;
    std::vector<Arc> arcs_;
    std::size_t arcs_found_ = 0;
};

struct GeodesicCounts {
    timat distances;
    /// Reals, because the counts of a modest lattice already pass every integer type.
    tdmat counts;
};

GeodesicCounts GeodesicDistancesAndCounts(const Graph& graph, UnreachedCode unreached = -1);
/// The counts alone, in half the room: 0 where there is no path, 1 from a node to itself.
[[nodiscard]] tdmat geodesic_counts(const Graph& graph);

/// Cell (j, k) of matrix i is the share of the shortest paths from j to k that pass through i. With the list's labels.
tsmat3 BuildGeodesicCube(const tnodelist& list);

}  // namespace kovalt

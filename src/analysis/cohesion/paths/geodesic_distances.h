#pragma once

#include "graph/graph.h"

namespace kovalt {

/// What takes the place of a distance where there is no path.
enum class UndefinedDistance { missing, node_count, largest_plus_one, zero };

struct GeodesicDistanceOptions {
    bool reciprocal = false;
    /// `zero` only for reciprocals; with them `node_count` is 1/n and `largest_plus_one` is 1/(L + 1).
    UndefinedDistance undefined = UndefinedDistance::missing;
};

struct GeodesicDistanceTable {
    /// n by n with 0 on the diagonal.
    tsmat distances;
    /// The distinct off-diagonal values in ascending order, missing last, and how many cells hold each.
    tsvec values;
    tdvec counts;
    /// Of the off-diagonal cells that are not missing; the deviation divides by their number.
    double mean = missing;
    double sd = missing;
};

/// Counts the arcs on the shortest paths by breadth-first search, 64 sources at a time. L is the largest distance
/// found; without any, a stand-in of L + 1 stays missing. Cost: n times the arcs, and n² cells.
GeodesicDistanceTable geodesic_distance_table(const Graph& graph, const GeodesicDistanceOptions& options);

}  // namespace kovalt

#pragma once

#include <bit>
#include <cstdint>
#include <functional>

#include "graph/breadth_first.h"
#include "graph/graph.h"

namespace kovalt {

// Breadth-first search between all pairs, 64 searches at a time in the bits of a word ("The More the Merrier:
// Efficient Multi-Source Graph Traversal", Proceedings of the VLDB Endowment 8, 2014). It needs O(nodes + arcs) memory,
// reports its progress and can be stopped.

/// Some of the nodes that lie at one distance from an ego: node `first + b` for every set bit b.
struct NodesAtDistance {
    int ego;
    int distance;
    int first;
    std::uint64_t bits;

    int count() const { return std::popcount(bits); }

    template <class Visit>
    void for_each(Visit visit) const {
        for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1) visit(first + std::countr_zero(rest));
    }
};

/// Reports every ordered pair of different nodes with a path of at most `max_distance` arcs, once, in no useful order.
void sweep_distances(const Graph& graph, const std::function<void(const NodesAtDistance&)>& visit,
                     int max_distance = any_distance);

/// Totals over the other nodes that one node reaches.
struct DistanceTotals {
    int reached = 0;
    int farthest = 0;
    std::int64_t sum = 0;
    double reciprocal_sum = 0;

    /// The sum of `top` - distance.
    double reversed_sum(double top) const { return top * reached - static_cast<double>(sum); }
};

/// The totals of every node, without a distance matrix. For the distances to each node, pass the reversed graph.
tvec<DistanceTotals> distance_totals(const Graph& graph, int max_distance = any_distance);

/// Element d is the number of ordered pairs at distance d. Element n, which no distance reaches, is 0.
tdvec pairs_by_distance(const Graph& graph);

}  // namespace kovalt

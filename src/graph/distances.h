#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "graph/breadth_first.h"
#include "graph/graph.h"

namespace kovalt {

// A distance is the number of arcs on a shortest path. Result matrices have no labels.

/// What stands for the distance where there is no path. Unless one is given, it is the number of nodes.
using UnreachedCode = std::optional<int>;

template <class T>
struct Distances {
    DenseMatrix<T> d;
    /// The number of ordered pairs without a path.
    std::int64_t unreachable = 0;
};

/// The distances between all pairs, as int or float cells.
template <class T = int>
Distances<T> getdistances(const Graph& graph, UnreachedCode unreached = {});

tivec getdistfrom(const Graph& graph, int ego, UnreachedCode unreached = {});
/// The distances from the nearest member of a group.
tivec getdistfromset(const Graph& graph, std::span<const int> group, UnreachedCode unreached = {});
/// The distances from the ego on paths that enter none of the removed nodes.
tivec getdistfromwithout(const Graph& graph, int ego, std::span<const int> removed, UnreachedCode unreached = {});

/// One distance. The search ends at the alter, and reads the list itself, which may change between calls.
int getdistance(const tnodelist& list, int ego, int alter, UnreachedCode unreached = {});

/// The list without the arcs between nodes of different values: its distances are those within each class.
tnodelist within_classes(const tnodelist& list, const tivec& attribute);

/// 1 where a path of at most `max_distance` arcs leads from the row to the column. As int or float cells.
template <class T = int>
DenseMatrix<T> getwithindist(const Graph& graph, int max_distance, Diagonal diagonal = Diagonal::included);

/// 1 where any path leads from the row to the column.
template <class T = int>
DenseMatrix<T> getreachabilities(const Graph& graph, Diagonal diagonal = Diagonal::included) {
    return getwithindist<T>(graph, any_distance, diagonal);
}

/// The distances along the cells that are exactly 1.
template <class T>
timat UnitTieDistances(const DenseMatrix<T>& m) {
    return getdistances(Graph(m, [](T cell) { return cell == 1; })).d;
}

}  // namespace kovalt

#pragma once

#include "core/node_list.h"
#include "graph/graph.h"

namespace kovalt {

// Every entry of a list counts here, self-loops and repeated arcs too.

/// One value for each row.
template <class T = int>
tvec<T> getoutdegree(const tnodelist& list) {
    tvec<T> degrees(list.nr());
    for (int ego = 1; ego <= list.nr(); ++ego) degrees[ego] = static_cast<T>(list.getnumalters(ego));
    return degrees;
}

/// For each column, the total weight of the egos that have it.
template <class T>
tvec<T> getwtdindegree(const tnodelist& list, const tvec<T>& weights) {
    tvec<T> totals(list.nc());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        for (const int alter : list.getalters(ego)) totals[alter] += weights.at(ego);
    }
    return totals;
}

/// One value for each column.
template <class T = int>
tvec<T> getindegree(const tnodelist& list) {
    return getwtdindegree(list, tvec<T>(list.nr(), 1));
}

/// The number of walks of k arcs that start at each node; 1 for k below 1. O(k x arcs).
tsvec CountOutWalks(const Graph& graph, int k);
inline tsvec CountInWalks(const Graph& graph, int k) { return CountOutWalks(graph.reversed(), k); }

/// 0 below two nodes.
float getavgdegree(const tnodelist& list);
/// The average degree over nr - 1; 0 below two nodes.
float getdensity(const tnodelist& list);
/// The arcs over nr x (nc - 1) cells; missing if there are no such cells.
double offdiagonal_density(const tnodelist& list);

/// How far the other nodes fall short of the highest degree, as a share of the most they could. All 0 below two nodes.
struct DegreeCentralization {
    /// Of the out-degrees, against an undirected star; missing for two nodes.
    float undirected = 0;
    /// Against a directed star.
    float out = 0, in = 0;
};

DegreeCentralization getdegcentralization(const tnodelist& list);

/// The largest h such that h nodes have an in-degree of at least h.
int getdegreeh(const tnodelist& list);

}  // namespace kovalt

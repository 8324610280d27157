#pragma once

#include "graph/graph.h"

namespace kovalt {

// Scores are sums over ordered pairs unless they are halved. For another variant, see graph/dependencies.h.

/// Totals in double precision.
tdvec AdjacencyBetweenness(const Graph& graph);

struct NodeAndArcScores {
    tdvec nodes;
    /// Cell (v, w) is the betweenness of the arc from v to w.
    tsmat arcs;
};

NodeAndArcScores NodeAndEdgeBetweenness(const Graph& graph);

struct BetweennessScale {
    /// Counts each pair of an undirected network once.
    bool halve = false;
    /// Divides by the number of pairs of other nodes, if there are any.
    bool normalize = false;
};

/// One row for each node: its score, halved if the data are symmetric, and its percentage of the largest possible
/// score (missing below three nodes).
tsmat NodeBetweennessTable(const tdvec& scores, bool symmetric);

/// Totals in single precision, as in all that follow.
tsvec NodeListBetweenness(const Graph& graph, BetweennessScale scale = {});

/// The score of one node in NodeListBetweenness. Takes as long as all of them.
float getbetweennessof(const Graph& graph, int ego, BetweennessScale scale = {});

/// A geodesic of length L weighs beta^(L - 1).
tsvec WeightedGeodesicBetweenness(const Graph& graph, double beta, BetweennessScale scale = {});
/// Only geodesics of at most k arcs count.
tsvec KStepBetweenness(const Graph& graph, int k, BetweennessScale scale = {});
inline tsvec TwoStepBetweenness(const Graph& graph, BetweennessScale scale = {}) {
    return KStepBetweenness(graph, 2, scale);
}

/// The weight of a pair, from the attribute values of its ends. A product below 0 is used as it is by both.
enum class PairWeighting { product, geometric_mean };

tsvec BetweennessWeightedByAttribute(const Graph& graph, const tsvec& attribute, PairWeighting weighting,
                                     BetweennessScale scale = {});

/// Counts only the shortest paths on which a node is the first after the source.
tsvec ProximalBetweennessScores(const Graph& graph);

struct BetweennessAndCloseness {
    tsvec between;
    /// Of the distances to the other nodes.
    tsvec distance_sum, reciprocal_sum;
};

/// A node that is not reached adds `unreached` to the sum of distances, and nothing to that of their reciprocals.
BetweennessAndCloseness BetweennessAndClosenessNodeList(const Graph& graph, float unreached);

}  // namespace kovalt

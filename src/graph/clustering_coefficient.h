#pragma once

#include "core/matrix.h"

namespace kovalt {

/// Each node's neighbourhood, the nodes joined to it by a positive cell either way, and how tightly it is knit.
struct ClusteringCoefficients {
    /// The mean cell among the ordered pairs of different neighbours, missing below two neighbours. Cells count as
    /// they are, so valued data give the mean tie strength; a missing cell counts as 0.
    tdvec coefficient;
    /// k(k - 1)/2 for k neighbours.
    tdvec pairs;
};

/// The diagonal is never read. Cost: the sum over the nodes of the squares of their numbers of neighbours.
ClusteringCoefficients clustering_coefficients(const tsmat& network);

/// The mean of the coefficients that are not missing (missing if none is), and their mean weighted by the pairs (0 if
/// no node has two neighbours). For undirected 0/1 data the weighted mean is the transitivity.
struct OverallClustering {
    double unweighted;
    double weighted;
};

OverallClustering overall_clustering(const ClusteringCoefficients& nodes);

}  // namespace kovalt

#pragma once

#include "core/node_list.h"

namespace kovalt {

/// The measures of a whole binary network. Those from the density on are missing if it has no ties.
struct CohesionMeasures {
    double average_degree = 0;
    /// Of the in-degrees.
    int h_index = 0;
    /// Of the degrees if the network is symmetric, and else of the in-degrees.
    double centralization = 0;
    /// Strong ones.
    int components = 0;
    /// 0 for one component, 1 if every node is its own.
    double component_ratio = 0;

    double density = missing;
    /// The share of the two-paths that are closed.
    double closure = missing;
    /// The shares of the ordered pairs with and without a path.
    double connectedness = missing, fragmentation = missing;
    /// Over the pairs with a path.
    double average_distance = missing, sd_distance = missing, diameter = missing;
    /// The mean reciprocal distance over all ordered pairs, and its complement.
    double compactness = missing, breadth = missing;
};

/// For a square network of at least two nodes without self-loops. It needs no distance matrix.
[[nodiscard]] CohesionMeasures cohesion_measures(const tnodelist& network);

}  // namespace kovalt

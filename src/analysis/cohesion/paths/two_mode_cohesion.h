#pragma once

#include "core/matrix.h"

namespace kovalt {

/// Whole-network cohesion of an incidence matrix, distances taken in the bipartite graph of its rows followed by its
/// columns. A tie is a present cell above 0.
struct TwoModeCohesion {
    double density;
    /// Over the ordered pairs with a path; 0 without any.
    double average_distance;
    /// The smallest positive eccentricity; N = rows + columns when no node reaches another.
    double radius;
    double diameter;
    /// The share of ordered pairs without a path.
    double fragmentation;
    /// Of the chains row j - column k - row l - column m, the share in which j is tied to m; missing without any.
    double transitivity;
    /// The total distance of the complete bipartite graph of these sizes over the one observed; missing for 0.
    double normalized_distance;
};

/// One breadth-first search per node, 64 at a time: O(N x ties). The chains cost, for every tie (j, k), the sum of
/// the degrees of the rows tied to k.
[[nodiscard]] TwoModeCohesion two_mode_cohesion(const tsmat& incidence);

}  // namespace kovalt

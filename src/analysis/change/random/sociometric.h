#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"
#include "numeric/random/generators.h"

namespace kovalt {

// Random choices as in a sociometric questionnaire: each node names a fixed number of distinct others. Every draw
// comes from the subtractive generator through the run's seed (ClockStartedSubtractiveRandom), outdegrees first and
// then the graphs, node after node and graph after graph; published seeds rely on that order.

/// The outdegree of each of n nodes: `values` repeated from its start when shorter, a negative or missing value as 0,
/// and none above the most that a node can name (n, or n - 1 without loops). With no values each is drawn, uniform
/// from 0 to that most.
[[nodiscard]] std::vector<int> sociometric_outdegrees(std::span<const float> values, int n, Diagonal diagonal,
                                                      Seed& seed);

/// One graph: node i ties to outdegrees[i - 1] distinct nodes, each drawn uniformly and drawn again if it is taken,
/// is i itself without loops, or lies beyond n (a draw that rounds to 1). Expected O(ties) draws while choices are
/// sparse.
[[nodiscard]] tbmat sociometric_graph(std::span<const int> outdegrees, Diagonal diagonal, Seed& seed);

}  // namespace kovalt

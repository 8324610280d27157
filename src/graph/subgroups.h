#pragma once

#include <vector>

#include "graph/graph.h"
#include "platform/progress.h"

namespace kovalt {

/// The members, ascending.
using Group = std::vector<int>;
/// Groups are numbered, in reports and datasets, in the order in which they were found.
using Groups = std::vector<Group>;

// The searches take a symmetric graph and leave out the groups below a minimum size. There can be exponentially many.

/// The backtracking search of "Algorithm 457: Finding all cliques of an undirected graph" (Communications of the ACM
/// 16, 1973), in its second version. With `gauge` shown, it moves the waiting window's gauge by the turns of the top
/// level of its search.
[[nodiscard]] Groups FindMaximalCliques(const Graph& graph, int minimum_size, Gauge gauge = Gauge::hidden);

/// The maximal sets whose members are at most `steps` apart ("Connectivity and generalized cliques in sociometric
/// group structure", Psychometrika 15, 1950).
[[nodiscard]] Groups FindNCliques(const Graph& graph, int steps, int minimum_size);
/// Those of them in which that also holds for the paths inside the set ("Cliques, clubs and clans", Quality and
/// Quantity 13, 1979).
[[nodiscard]] Groups FindNClans(const Graph& graph, int steps, int minimum_size);

/// The maximal sets in which each of the c members is tied to at least c - k others ("A graph-theoretic
/// generalization of the clique concept", Journal of Mathematical Sociology 6, 1978), in lexicographic order.
[[nodiscard]] Groups FindKPlexes(const Graph& graph, int k, int minimum_size);

}  // namespace kovalt

#pragma once

#include <vector>

#include "graph/graph.h"

namespace kovalt {

struct NumberedTie {
    int from;
    int to;
    friend bool operator==(const NumberedTie&, const NumberedTie&) = default;
};

struct TieNumbering {
    /// One tie for each pair u < v tied in either direction, from u to v.
    bool undirected = false;
    bool self_loops = false;
};

/// The ties of a network as incidence matrices and line graphs number them: by start node, then in the order of its
/// alters (ascending for a network read from cells); undirected, by u and then v. Cost: the arcs.
[[nodiscard]] std::vector<NumberedTie> number_ties(const Graph& graph, TieNumbering numbering);

}  // namespace kovalt

#pragma once

#include "graph/graph.h"

namespace kovalt {

// The centrality of sets of nodes; `groups` has a row of members for each. Scores follow the arcs away from a group;
// for those towards it, pass the reversed graph.

/// A score for each group.
struct GroupScores {
    tdvec raw;
    tdvec normalized;
};

enum class Isolates { counted, left_out };

/// The number of outsiders that receive an arc from a member; normalized, their share, or 0 if there are no outsiders.
[[nodiscard]] GroupScores group_degrees(const Graph& graph, const tnodelist& groups, Isolates isolates);

/// The number of outsiders within k steps of a member; normalized, their share, or not-a-number if there are none.
[[nodiscard]] GroupScores group_reach(const Graph& graph, const tnodelist& groups, int k);

}  // namespace kovalt

#pragma once

#include "graph/breadth_first.h"
#include "graph/graph.h"

namespace kovalt {

struct EgotizeOptions {
    /// Which arcs, or paths of arcs, reach a member from ego: out, in, both ways, or either way.
    TieDirection direction = TieDirection::out;
    /// The longest path to a member; below 2, a single arc.
    int distance = 1;
    /// Ego is a member of its own network.
    bool include_ego = false;
};

/// The members of each ego's network in ascending order, ego first if it is included; never ego otherwise, and never
/// a node that cannot be reached. O(the arcs within the distance).
class EgoMembers {
public:
    EgoMembers(const Graph& arcs, const EgotizeOptions& options);

    tivec of(int ego);

private:
    const Graph& arcs_;
    Graph reversed_;
    EgotizeOptions options_;
    BreadthFirst forward_, backward_;
};

}  // namespace kovalt

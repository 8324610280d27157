#pragma once

#include <cstdint>

#include "graph/graph.h"

namespace kovalt {

/// A set of nodes that knows its reach: the number of nodes that are members or receive an arc from one. A node joins
/// or leaves at the cost of its own arcs. The graph must outlive the group.
class DegreeGroup {
public:
    explicit DegreeGroup(const Graph& graph) : graph_(&graph), membership_(graph.n()), covers_(graph.n()) {}

    /// 1 for a member, 0 for any other node.
    const tvec<std::uint8_t>& membership() const { return membership_; }
    int reach() const { return reach_; }

    /// A member leaves, any other node joins.
    void toggle(int node);

private:
    const Graph* graph_;
    tvec<std::uint8_t> membership_;
    /// For each node, how many members reach it.
    tivec covers_;
    int reach_ = 0;
};

/// A group of 1..n members, drawn from the running subtractive generator. Throws Error for any other size.
[[nodiscard]] DegreeGroup RandomDegreeGroup(const Graph& graph, int size);

/// Passes over all pairs of a member and an outsider, exchanging them where that raises the reach, until a pass brings
/// nothing. Returns the number of passes.
int ImproveDegreeGroup(DegreeGroup& group, int max_passes);

struct DegreeGroupSearch {
    int size = 10;
    int max_passes = 1000;
    /// Besides the first start.
    int restarts = 100;
};

struct BestDegreeGroup {
    /// Of equally good ones, the first found.
    DegreeGroup group;
    /// The first start: its reach before and after improvement, and the passes between.
    int starting_reach, improved_reach, passes;
};

[[nodiscard]] BestDegreeGroup find_best_degree_group(const Graph& graph, const DegreeGroupSearch& search);

}  // namespace kovalt

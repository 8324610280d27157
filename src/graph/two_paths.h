#pragma once

#include "graph/graph.h"
#include "platform/progress.h"

namespace kovalt {

/// A pair of arcs i -> j -> k among three different nodes.
struct TwoPath {
    int start, middle, end;
    /// Whether there is an arc i -> k too.
    bool closed;
};

template <class Visit>
void for_each_two_path(const Graph& graph, Visit visit) {
    tivec alter_of(graph.n());
    for (int start = 1; start <= graph.n(); ++start) {
        checkpoint(start - 1, graph.n());
        for (const int alter : graph.getalters(start)) alter_of[alter] = start;
        for (const int middle : graph.getalters(start)) {
            if (middle == start) continue;
            for (const int end : graph.getalters(middle)) {
                if (end != start && end != middle) visit(TwoPath{start, middle, end, alter_of[end] == start});
            }
        }
    }
}

/// The share of the two-paths that are closed; missing if there are none.
double countclosure(const Graph& graph);

/// 1 at (i, k) for every two-path, closed or not.
tsmat getclosure(const Graph& graph);

}  // namespace kovalt

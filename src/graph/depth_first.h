#pragma once

#include <span>
#include <vector>

#include "graph/graph.h"

namespace kovalt {

/// Depth-first walk in list order, on a stack of its own so that no path is too long. `enter(from, to)` says whether
/// to step along an arc; each step taken is later retraced with `leave(from, to)`. The root is entered from node 0.
template <class Enter, class Leave>
void depth_first(const Graph& graph, int root, Enter enter, Leave leave) {
    struct Step {
        int from, node;
        std::span<const int> untried;
    };
    if (!enter(0, root)) return;
    std::vector<Step> path{{0, root, graph.getalters(root)}};
    while (!path.empty()) {
        Step& last = path.back();
        if (last.untried.empty()) {
            leave(last.from, last.node);
            path.pop_back();
            continue;
        }
        const int alter = last.untried.front();
        last.untried = last.untried.subspan(1);
        if (enter(last.node, alter)) path.push_back({last.node, alter, graph.getalters(alter)});
    }
}

}  // namespace kovalt

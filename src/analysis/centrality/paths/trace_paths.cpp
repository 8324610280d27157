/*
 * Lists the simple paths between two nodes by a depth-first walk that enters a node only if the
 * end can still be reached from it. To decide this, a search runs backward from `to` over the
 * reversed arcs, bounded by the arcs left and kept off the nodes in `path`. `on_path` mirrors
 * `path`, and both are undone on leaving a node.
 */
#include "analysis/centrality/paths/trace_paths.h"

#include "graph/breadth_first.h"
#include "graph/depth_first.h"
#include "platform/progress.h"

namespace kovalt {

tnodelist TracePathsUpTo(const Graph& graph, int from, int to, int max_length) {
    const int n = graph.n();
    check_index(from, n);
    if (max_length == 0) max_length = n;
    const Graph incoming = graph.reversed();
    BreadthFirst way_on(n);
    tnodelist paths(0, n);
    tivec path;
    tbvec on_path(n);

    // A step is taken only if the end is still within reach around the path, so no time goes into blind alleys.
    const auto can_finish_from = [&](int node) {
        // With `max_length` 2 and two nodes on the path, the next node spends the second arc, so 0
        // are left and it must be `to`.
        const int arcs_left = max_length - path.n();
        way_on.from(incoming, to, {.max_distance = arcs_left, .target = node},
                    [&](int, int sender) { return !on_path[sender]; });
        return arcs_left >= 0 && way_on.reached(node);
    };
    const auto enter = [&](int previous, int node) {
        if (previous == to || on_path[node] || !can_finish_from(node)) return false;
        checkpoint();
        path.append(node);
        on_path[node] = true;
        if (node == to) paths.addlist(path);
        return true;
    };
    const auto leave = [&](int, int node) {
        on_path[node] = false;
        path.shorten(path.n() - 1);
    };
    depth_first(graph, from, enter, leave);
    return paths;
}

}  // namespace kovalt

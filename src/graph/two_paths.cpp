/*
 * Derives the closure share and the matrix of end points from one shared walk over the two-paths.
 */
#include "graph/two_paths.h"

#include <cstdint>

namespace kovalt {

double countclosure(const Graph& graph) {
    std::int64_t paths = 0, closed = 0;
    for_each_two_path(graph, [&](const TwoPath& path) {
        ++paths;
        // Arcs 1->2, 2->3 and 1->3 form one two-path, closed, so the share is 1.
        closed += path.closed;
    });
    return paths > 0 ? static_cast<double>(closed) / static_cast<double>(paths) : missing;
}

tsmat getclosure(const Graph& graph) {
    tsmat ends(graph.n(), graph.n());
    for_each_two_path(graph, [&](const TwoPath& path) { ends(path.start, path.end) = 1; });
    return ends;
}

}  // namespace kovalt

#include "graph/two_paths.h"

#include <cstdint>

#include "platform/progress.h"

namespace kovalt {
namespace {

template <class Visit>
void for_each_two_path_end(const Graph& graph, int start, Visit visit) {
    checkpoint(start - 1, graph.n());
    for (const int middle : graph.getalters(start)) {
        if (middle == start) continue;
        for (const int end : graph.getalters(middle)) {
            if (end != start && end != middle) visit(end);
        }
    }
}

}  // namespace

double countclosure(const Graph& graph) {
    std::int64_t paths = 0, closed = 0;
    tivec alter_of(graph.n());
    for (int ego = 1; ego <= graph.n(); ++ego) {
        for (const int alter : graph.getalters(ego)) alter_of[alter] = ego;
        for_each_two_path_end(graph, ego, [&](int end) {
            ++paths;
            closed += alter_of[end] == ego;
        });
    }
    return paths > 0 ? static_cast<double>(closed) / static_cast<double>(paths) : missing;
}

tsmat getclosure(const Graph& graph) {
    tsmat ends(graph.n(), graph.n());
    for (int ego = 1; ego <= graph.n(); ++ego) for_each_two_path_end(graph, ego, [&](int end) { ends(ego, end) = 1; });
    return ends;
}

}  // namespace kovalt

/*
 * Walks depth first from each source in turn and averages the lengths of the routes that end at
 * each target. The paths and the trails share one walk and differ in the flag that a step sets:
 * the node entered, or the tie used. The flags outlive a source, so a step that was entered has to
 * be undone by its leave before the next source starts.
 */
#include "graph/path_enumeration.h"

#include <algorithm>
#include <utility>

#include "graph/depth_first.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr std::int64_t steps_between_checkpoints = 1 << 16;

/// `in_use(from, to)` is the flag of what a step uses up for the rest of its route. A route starts from node 0.
template <class InUse>
AverageLengths average_lengths(const Graph& graph, InUse in_use) {
    const int n = graph.n();
    AverageLengths result{tsmat(n, n), tdmat(n, n)};
    std::int64_t steps = 0;
    for (int source = 1; source <= n; ++source) {
        tdvec total_length(n);
        int length = 0;
        const auto enter = [&](int from, int to) {
            // Tests and sets the flag at once. A refused step changes nothing, as its flag was
            // already set by the route so far, and must not be followed by a leave.
            if (std::exchange(in_use(from, to), true)) return false;
            if (steps++ % steps_between_checkpoints == 0) checkpoint(source - 1, n);
            // The length is added before it grows, so entering the source from node 0 adds 0 and
            // its first neighbour adds 1.
            total_length[to] += length++;
            ++result.counts(source, to);
            return true;
        };
        const auto leave = [&](int from, int to) {
            in_use(from, to) = false;
            --length;
        };
        depth_first(graph, source, enter, leave);

        for (int target = 1; target <= n; ++target) {
            const double routes = result.counts(source, target);
            // Trails may come back to the source: in a triangle the diagonal has the empty route
            // and two of length 3, so the mean is 6 / 3 = 2.
            result.lengths.fput(source, target, routes > 0 ? total_length[target] / routes : n);
            result.unreachable += routes == 0;
        }
    }
    return result;
}

}  // namespace

AverageLengths AllPathsAverageLengths(const Graph& graph) {
    tbvec visited(graph.n());
    return average_lengths(
        graph, [&](int, int to) -> auto& { return visited[to]; });
}

AverageLengths AllTrailsAverageLengths(const Graph& graph) {
    tbmat used(graph.n() + 1, graph.n() + 1);
    // Ordering the ends gives both directions one flag: 1 to 3 and 3 to 1 share cell (2, 4). The
    // shift by 1 makes room for node 0, from which a route starts.
    return average_lengths(
        graph, [&](int from, int to) -> auto& { return used(std::min(from, to) + 1, std::max(from, to) + 1); });
}

}  // namespace kovalt

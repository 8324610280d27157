#include "graph/bridging_extents.h"

#include <algorithm>
#include <vector>

#include "graph/breadth_first.h"
#include "graph/distances.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Stands in a cell for a disconnected arc until the largest distance is known.
constexpr float disconnected_mark = -1;

tsmat filled(const Graph& graph, NonAdjacentFill fill) {
    const int n = graph.n();
    switch (fill) {
        case NonAdjacentFill::zeros: return tsmat(n, n, 0);
        case NonAdjacentFill::geodesic_distance: return getdistances<float>(graph).d;
        case NonAdjacentFill::missing: break;
    }
    return tsmat(n, n, static_cast<float>(missing));
}

float disconnected_value(DisconnectedArc disconnected, int n) {
    switch (disconnected) {
        case DisconnectedArc::missing: break;
        case DisconnectedArc::max_observed_plus_one: return disconnected_mark;
        case DisconnectedArc::node_count: return static_cast<float>(n);
    }
    return static_cast<float>(missing);
}

/// The marks become one more than the largest distance: the largest extent found, or with the geodesic fill a
/// geodesic distance of the matrix; missing without one. Zeros that fill the pairs without an arc are no distances.
void replace_marks(tsmat& extents, int n, float largest_extent, NonAdjacentFill fill) {
    float largest = largest_extent;
    if (fill == NonAdjacentFill::geodesic_distance) {
        for (const float cell : extents.cells()) {
            if (cell >= 0 && cell < static_cast<float>(n) && cell > largest) largest = cell;
        }
    }
    const float value = largest >= 0 ? largest + 1 : static_cast<float>(missing);
    for (float& cell : extents.cells()) {
        if (cell == disconnected_mark) cell = value;
    }
}

}  // namespace

BridgingExtents bridging_extents(const Graph& graph, const BridgingOptions& options,
                                 const std::function<void(int node)>& on_node) {
    const int n = graph.n();
    BridgingExtents result{filled(graph, options.fill)};
    const float no_path = disconnected_value(options.disconnected, n);
    BreadthFirst search(n);
    // The alters of the current node already examined, so that a repeated arc counts once.
    std::vector<int> examined_by(n + 1, 0);
    float largest_extent = -1;
    for (int p = 1; p <= n; ++p) {
        checkpoint();
        if (on_node) on_node(p);
        const std::span<float> row = result.extents.row(p);
        for (const int q : graph.getalters(p)) {
            if (examined_by[q] == p || (q == p && !options.examine_loops)) continue;
            examined_by[q] = p;
            ++result.arcs;
            search.from(graph, p, {.target = q}, [p, q](int from, int to) { return from != p || to != q; });
            const int d = search.distance(q);
            if (d < n) largest_extent = std::max(largest_extent, static_cast<float>(d));
            row[q - 1] = d < n ? static_cast<float>(d) : no_path;
        }
    }
    if (options.disconnected == DisconnectedArc::max_observed_plus_one)
        replace_marks(result.extents, n, largest_extent, options.fill);
    return result;
}

}  // namespace kovalt

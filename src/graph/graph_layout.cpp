/*
 * Turns a network into drawing coordinates in stages: ties become path lengths, classical scaling
 * of these gives first points, and stress minimization refines them. Larger networks get random
 * points but share the final rescaling and labelling, while a matrix that is not square returns
 * before both.
 */
#include "graph/graph_layout.h"

#include "graph/valued_paths.h"
#include "numeric/scaling/metric_scaling.h"
#include "numeric/scaling/start_configuration.h"

namespace kovalt {
namespace {

/// n where there is no path. The diagonal holds the shortest round trip.
tsmat layout_distances(const tsmat& network) {
    // Missing, negative and nearly zero cells are no ties.
    const auto tied = [&](int i, int j) { return network(i, j) >= 1e-7 && !network.isna(i, j); };
    const int n = network.nr();
    tsmat distances(n, n, static_cast<float>(n));
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            if (tied(i, j) || tied(j, i)) distances(i, j) = distances(j, i) = 1;
        }
    }
    FloydMinPlus(distances);
    return distances;
}

tsmat scaled_layout(const tsmat& distances, int ndim) {
    const ClassicalScaling start = TorgersonScaling(distances);
    tsmat points = start.coordinates;
    // Scaling may yield fewer dimensions than asked for. With ndim 3 and a count of 1, one column
    // is kept and the next call widens the table to three.
    points.reallocsize(points.nr(), std::min(ndim, start.count));
    WidenColumns(points, ndim, 0.5);
    MinimizeStressPointwise(distances, points, OnStop::keep_what_is_done);  // STOP keeps the layout as it stands
    return points;
}

}  // namespace

tsmat GraphStartConfiguration(const tsmat& network, int ndim, SystemGenerator& generator) {
    constexpr int most_nodes_scaled = 100;
    if (!network.IsSquare()) return RandomStartConfiguration(network.nr(), ndim, generator);
    tsmat points = network.nr() <= most_nodes_scaled ? scaled_layout(layout_distances(network), ndim)
                                                     : RandomStartConfiguration(network.nr(), ndim, generator);
    RescaleColumns(points, 0, 1);
    points.rdvn = network.rdvn;
    return points;
}

}  // namespace kovalt

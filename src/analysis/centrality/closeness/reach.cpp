/*
 * Counts the nodes at each distance from each node and condenses those counts into scores or
 * cumulative shares. Only distance_counts walks the graph. The other functions read its
 * node-by-distance table, so one sweep can serve several measures.
 */
#include "analysis/centrality/closeness/reach.h"

#include "core/vector_math.h"
#include "graph/distance_sweep.h"

namespace kovalt {

// The longest distance is unknown until the sweep ends, so by_distance gains a vector of n zeros
// whenever a longer one turns up. The result is then turned round to have nodes as rows.
timat distance_counts(const Graph& graph) {
    tvec<tivec> by_distance;
    sweep_distances(graph, [&](const NodesAtDistance& found) {
        while (by_distance.n() < found.distance) by_distance.append(tivec(graph.n()));
        by_distance[found.distance][found.ego] += found.count();
    });
    timat counts(graph.n(), by_distance.n());
    for (int distance = 1; distance <= counts.nc(); ++distance) {
        for (int node = 1; node <= counts.nr(); ++node) counts(node, distance) = by_distance[distance][node];
    }
    return counts;
}

// With beta 0.5, a node that has 2 others at distance 1 and 1 at distance 2 scores 2 + 0.5 = 2.5,
// or 2.5 / 3 normalized among 4 nodes.
tdvec beta_reach(const timat& counts, double beta, Scaling scaling) {
    tdvec scores = weighted_reach(counts, [&](int distance) { return std::pow(beta, distance - 1); });
    // A lone node has no others to be a share of.
    const int others = counts.nr() - 1;
    if (scaling == Scaling::normalized)
        change_values(scores, [&](double sum) { return others > 0 ? sum / others : missing; });
    return scores;
}

tdvec distance_weighted_reach(const timat& counts, Scaling scaling) {
    tdvec scores = weighted_reach(counts, [](int distance) { return 1.0 / distance; });
    const int divisor = scaling == Scaling::normalized ? counts.nr() : 1;
    // The same node here scores 1 + 2 + 0.5 = 3.5, and normalized 3.5 / 4 = 0.875.
    change_values(scores, [&](double others) { return (1 + others) / divisor; });
    return scores;
}

tsmat shares_reached(const timat& counts) {
    const int n = counts.nr();
    // All n(n - 1) ordered pairs are counted just when every node reaches all others. The 1.0
    // makes the product a double, which a large n cannot overflow.
    const bool connected = getsum(counts.cells()) == n * (n - 1.0);
    tsmat shares(n, connected ? counts.nc() : n - 1);
    for (int steps = 1; steps <= shares.nc(); ++steps) shares.cdvn.append("d" + std::to_string(steps));
    for (int node = 1; node <= n; ++node) {
        double reached = 0;
        for (int steps = 1; steps <= shares.nc(); ++steps) {
            // Beyond the longest distance nobody new is reached, so the last share repeats up to n
            // - 1.
            if (steps <= counts.nc()) reached += counts(node, steps);
            shares(node, steps) = static_cast<float>(reached / (n - 1));
        }
    }
    return shares;
}

}  // namespace kovalt

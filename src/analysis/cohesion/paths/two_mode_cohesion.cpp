/*
 * Turns an incidence matrix into one graph and measures how well it holds together. Row i becomes
 * node i and column j node r + j, with each tie entered in both directions. Ties and missing cells
 * are counted on the way in for the density; the distance measures then come from per-node totals,
 * and transitivity from three-step chains started at each row.
 */
#include "analysis/cohesion/paths/two_mode_cohesion.h"

#include <cstdint>

#include "graph/distance_sweep.h"

namespace kovalt {

TwoModeCohesion two_mode_cohesion(const tsmat& incidence) {
    const int r = incidence.nr(), c = incidence.nc(), n = r + c;
    // A missing cell is no tie, and the density leaves it out of the cells that could hold one.
    tnodelist bipartite(n, n);
    std::int64_t ties = 0, unknown = 0;
    for (int i = 1; i <= r; ++i) {
        for (int j = 1; j <= c; ++j) {
            unknown += is_missing(incidence(i, j));
            if (!is_tie(incidence(i, j))) continue;
            bipartite.appendalter(i, r + j);
            bipartite.appendalter(r + j, i);
            ++ties;
        }
    }
    const Graph graph(bipartite);

    TwoModeCohesion measures{};
    // Without a known cell there is none to fill, and without two nodes no pairs to reach.
    const double cells = static_cast<double>(r) * c - static_cast<double>(unknown);
    measures.density = cells > 0 ? static_cast<double>(ties) / cells : missing;
    std::int64_t reached = 0, total = 0;
    // No shortest path is longer than n - 1, so a radius still at n after the loop means that no
    // node reached another. Isolates, with 0, are passed over.
    int radius = n, diameter = 0;
    for (const DistanceTotals& node : distance_totals(graph)) {
        reached += node.reached;
        total += node.sum;
        diameter = std::max(diameter, node.farthest);
        if (node.farthest > 0) radius = std::min(radius, node.farthest);
    }
    const double pairs = static_cast<double>(n) * (n - 1);
    measures.average_distance = reached > 0 ? static_cast<double>(total) / static_cast<double>(reached) : 0;
    measures.radius = radius;
    measures.diameter = diameter;
    measures.fragmentation = pairs > 0 ? (pairs - static_cast<double>(reached)) / pairs : missing;
    // Ordered pairs within a mode are 2 apart and those across modes 1: 2r(r - 1) + 2c(c - 1) +
    // 2rc, or 16 for r = c = 2.
    const double complete =
        2.0 * (static_cast<double>(r) * (r - 1) + static_cast<double>(c) * (c - 1) + static_cast<double>(r) * c);
    measures.normalized_distance = total > 0 ? complete / static_cast<double>(total) : missing;

    std::int64_t chains = 0, closed = 0;
    std::vector<int> tied_to(n + 1);
    for (int j = 1; j <= r; ++j) {
        // Stamping with j saves clearing tied_to for each row, as its entries start at 0 and j at
        // 1. Chains may double back (l = j or m = k), and those count as closed.
        for (const int k : graph.getalters(j)) tied_to[k] = j;
        for (const int k : graph.getalters(j)) {
            for (const int l : graph.getalters(k)) {
                chains += graph.getnumalters(l);
                for (const int m : graph.getalters(l)) closed += tied_to[m] == j;
            }
        }
    }
    measures.transitivity = chains > 0 ? static_cast<double>(closed) / static_cast<double>(chains) : missing;
    return measures;
}

}  // namespace kovalt

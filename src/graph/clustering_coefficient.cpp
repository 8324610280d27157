/*
 * Adds up, for each node, the cells between its neighbours in one pass over the two-paths, then
 * divides by the number of ordered pairs. The second function condenses the per-node vectors into
 * a plain and a pair-weighted mean.
 */
#include "graph/clustering_coefficient.h"

#include "graph/two_paths.h"

namespace kovalt {

ClusteringCoefficients clustering_coefficients(const tsmat& network) {
    const Graph neighbours = Graph(network).symmetrized();
    const int n = neighbours.n();
    ClusteringCoefficients result{tdvec(n), tdvec(n)};
    tdvec sums(n);
    // The start and end of each two-path are two neighbours of its middle.
    for_each_two_path(neighbours, [&](const TwoPath& path) {
        const float cell = network(path.start, path.end);
        if (!is_missing(cell)) sums[path.middle] += cell;
    });
    for (int node = 1; node <= n; ++node) {
        const double k = neighbours.getnumalters(node);
        result.pairs[node] = k * (k - 1) / 2;
        // The sum takes a pair in both orders, hence k(k - 1) and not the pairs above: three
        // neighbours whose cells sum to 4 get 4 / 6.
        result.coefficient[node] = k < 2 ? missing : sums[node] / (k * (k - 1));
    }
    return result;
}

OverallClustering overall_clustering(const ClusteringCoefficients& nodes) {
    double sum = 0, weighted = 0, pairs = 0;
    int counted = 0;
    for (int node = 1; node <= nodes.coefficient.n(); ++node) {
        const double coefficient = nodes.coefficient[node];
        if (is_missing(coefficient)) continue;
        sum += coefficient;
        ++counted;
        // Weighting by pairs lets a node with four neighbours (6 pairs) count six times as much as
        // one with two.
        weighted += coefficient * nodes.pairs[node];
        pairs += nodes.pairs[node];
    }
    return {counted > 0 ? sum / counted : missing, pairs > 0 ? weighted / pairs : 0};
}

}  // namespace kovalt

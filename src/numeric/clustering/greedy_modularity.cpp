/*
 * Turns a sequence of group merges into a numbered partition, and splits a vector of scores into
 * two classes by trying the cuts of their descending order.
 */
#include "numeric/clustering/greedy_modularity.h"

#include "base/statistics.h"
#include "core/renumber.h"
#include "core/sorting.h"
#include "numeric/clustering/modularity_merges.h"
#include "platform/error.h"

namespace kovalt {

GreedyModularity GreedyModularityClustering(const tsmat& weights, int k, bool maximize) {
    if (weights.nr() != weights.nc()) throw Error("The adjacency matrix is not square.");
    const ModularityArcs network(weights, {.expected = ExpectedShare::out_squared});
    if (network.total() == 0) throw Error("Adjacency matrix sums to zero.");
    const ModularityMerges merges =
        merge_by_modularity(network, {.goal = maximize ? ModularityGoal::raise : ModularityGoal::lower, .groups = k});
    // The kept group is the higher, so each node's group is known once the higher nodes' are.
    const int n = weights.nr();
    tivec parent = one2n(n);
    for (const auto [kept, merged] : merges.pairs) parent[merged] = kept;
    tivec group(n);
    // With n = 4 and merges of 1 into 3 and then 3 into 4, group[4] and group[3] are 4, group[2]
    // stays 2, and group[1] copies group[3], which is 4.
    for (int i = n; i >= 1; --i) group[i] = parent[i] == i ? i : group[parent[i]];
    return {renumber(group).codes, merges.q.back()};
}

int BestTwoClassSplit(tivec& result, const tsvec& scores) {
    const int m = scores.n();
    result = tivec(m);
    tivec order;
    for (int i = 1; i <= m; ++i) {
        if (!is_missing(scores[i])) order.append(i);
    }
    sortby(order, scores, Order::descending);
    // Below the range of a correlation, so that the first defined one is taken.
    double best = -2;
    int end = 0;
    tivec top(m);
    // Stops one short, since a top class of all scored nodes would be constant and have no
    // correlation.
    for (int i = 1; i < order.n(); ++i) {
        top[order[i]] = 1;
        tcorr correlation;
        for (const int j : order) correlation.addcase(top[j], scores[j]);
        const double r = correlation.calc().corr;
        if (!is_missing(r) && r > best) {
            best = r;
            end = order[i];
            result = top;
        }
    }
    return end;
}

}  // namespace kovalt

/*
 * Turns breadth-first distance totals into reach and closeness scores. Most functions take one
 * DistanceTotals per node from distance_totals and map it to a score through score_each, so no
 * distance matrix is held. Group reach runs a single search from all members instead, and
 * getreachfrom borrows it for one node.
 */
#include "graph/closeness.h"

#include <algorithm>

namespace kovalt {
namespace {

// A graph of one node has no others: the divisor is then 1, and the score 0 / 1 = 0 instead of
// NaN.
double divisor(Scaling scaling, double most) { return scaling == Scaling::normalized && most > 0 ? most : 1; }

int no_limit_if_negative(int max_distance) { return max_distance < 0 ? any_distance : max_distance; }

// Weighs by pairs, not by nodes: totals of 3 over 2 nodes and 1 over 1 node give 4 / 3.
double mean_distance(const tvec<DistanceTotals>& totals) {
    double pairs = 0, sum = 0;
    for (const DistanceTotals& total : totals) {
        pairs += total.reached;
        sum += static_cast<double>(total.sum);
    }
    return pairs > 0 ? sum / pairs : 0;
}

}  // namespace

double distance_of_unreached(UndefinedDistance undefined, const tvec<DistanceTotals>& totals) {
    switch (undefined) {
        case UndefinedDistance::zero: return 0;
        case UndefinedDistance::mean: return mean_distance(totals);
        case UndefinedDistance::maximum_plus_one: return MaxObservedDistance(totals) + 1;
        case UndefinedDistance::node_count: break;
    }
    return totals.n();
}

int MaxObservedDistance(const tvec<DistanceTotals>& totals) {
    // The largest of an empty range is undefined, hence the test first.
    return totals.isempty() ? 0 : std::ranges::max(totals, {}, &DistanceTotals::farthest).farthest;
}

tsvec OutKStepReach(const Graph& graph, int k, Scaling scaling) {
    const double others = divisor(scaling, graph.n() - 1);
    return score_each(distance_totals(graph, k), [&](const DistanceTotals& total) { return total.reached / others; });
}

double GroupOutKStepReach(const Graph& graph, std::span<const int> group, int k, Scaling scaling) {
    BreadthFirst search(graph.n());
    search.from(graph, group, {.max_distance = k});
    // Members start the search at distance 0, so only outsiders pass the test.
    const auto outsiders = std::ranges::count_if(search.order(), [&](int node) { return search.distance(node) > 0; });
    return static_cast<double>(outsiders) / divisor(scaling, graph.n() - static_cast<double>(group.size()));
}

tivec getreach(const Graph& graph, int max_distance) {
    tivec reach;
    // The totals leave out the node itself, which the 1 adds back.
    for (const DistanceTotals& total : distance_totals(graph, no_limit_if_negative(max_distance)))
        reach.append(total.reached + 1);
    return reach;
}

int getreachfrom(const Graph& graph, int ego, int max_distance) {
    // The raw score is a whole number, so the cast loses nothing.
    return static_cast<int>(GroupOutKStepReach(graph, tivec{ego}, no_limit_if_negative(max_distance)));
}

tsvec NodeListCloseness(const Graph& graph, UndefinedDistance undefined, Scaling scaling) {
    const tvec<DistanceTotals> totals = distance_totals(graph);
    const double unreached = distance_of_unreached(undefined, totals), others = graph.n() - 1;
    return score_each(totals, [&](const DistanceTotals& total) {
        // With n = 5, 3 nodes reached at a sum of 4 and node_count for the rest, farness is 4 + (4
        // - 3) x 5 = 9, normalized 4 / 9.
        const double farness = static_cast<double>(total.sum) + (others - total.reached) * unreached;
        return scaling == Scaling::normalized && farness > 0 ? others / farness : farness;
    });
}

tsvec OutReversedDistanceCloseness(const Graph& graph, Scaling scaling) {
    // The product is taken in double, as an int would overflow for large n.
    const double n = graph.n(), most = divisor(scaling, n * (n - 1));
    return score_each(distance_totals(graph),
                      [&](const DistanceTotals& total) { return total.reversed_sum(n) / most; });
}

tsvec OutAvgReciprocalDistance(const Graph& graph, Scaling scaling) {
    const double others = divisor(scaling, graph.n() - 1);
    return score_each(distance_totals(graph),
                      [&](const DistanceTotals& total) { return total.reciprocal_sum / others; });
}

}  // namespace kovalt

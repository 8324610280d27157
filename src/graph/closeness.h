#pragma once

#include <span>

#include "graph/distance_sweep.h"
#include "graph/score_scaling.h"

namespace kovalt {

// Measures of the distances from each node to the others; none needs a distance matrix. For the distances to each
// node, pass the reversed graph. A node that cannot be reached is never within k steps.

/// The number of other nodes within k steps; normalized, their share.
tsvec OutKStepReach(const Graph& graph, int k, Scaling scaling = Scaling::raw);
/// The number of outsiders within k steps of any member; normalized, their share.
double GroupOutKStepReach(const Graph& graph, std::span<const int> group, int k, Scaling scaling = Scaling::raw);

/// The number of nodes within `max_distance` steps of each node, itself included. A negative distance sets no limit.
tivec getreach(const Graph& graph, int max_distance);
/// The same for one node, itself not included.
int getreachfrom(const Graph& graph, int ego, int max_distance);

/// What counts as the distance of a pair without a path. Mean and maximum are over the pairs with one, 0 if none has.
enum class UndefinedDistance { zero, mean, maximum_plus_one, node_count };

double distance_of_unreached(UndefinedDistance undefined, const tvec<DistanceTotals>& totals);
/// The longest distance of a pair with a path; 0 if there is none.
int MaxObservedDistance(const tvec<DistanceTotals>& totals);

/// score(total) for each node.
template <class Score>
tsvec score_each(const tvec<DistanceTotals>& totals, Score score) {
    tsvec scores;
    for (const DistanceTotals& total : totals) scores.append(static_cast<float>(score(total)));
    return scores;
}

/// The sum of the distances; normalized, n - 1 over that sum, or 0 if it is 0.
tsvec NodeListCloseness(const Graph& graph, UndefinedDistance undefined, Scaling scaling = Scaling::raw);
/// The sum of n - distance over the nodes reached; normalized, over n(n - 1).
tsvec OutReversedDistanceCloseness(const Graph& graph, Scaling scaling = Scaling::raw);
/// The sum of 1 / distance over the nodes reached; normalized, over n - 1.
tsvec OutAvgReciprocalDistance(const Graph& graph, Scaling scaling = Scaling::raw);

}  // namespace kovalt

#pragma once

#include "graph/graph.h"

namespace kovalt {

/// Fifteen measures of each node's ego network, its alters in the given direction, one row each: Size, Ties (arcs among
/// the alters), Pairs (ordered), Density (a percentage), AvgDist and Diameter (of the directed distances among the
/// alters; missing unless each reaches each), nWeakComp, pWeakComp, 2StepReach, 2StepPct, ReachEffic, Broker, nBroker,
/// EgoBetween (halved when the ego network is symmetric) and nEgoBetween. A self-tie of an alter counts in its degree
/// alone. An ego without alters has Size, Ties, 2StepReach, 2StepPct, Broker and both betweenness columns 0, the rest
/// missing. O(sum over egos of Size x (Size + the arcs of the alters)).
tsmat ego_basic_measures(const Graph& ties, TieDirection neighborhood);

}  // namespace kovalt

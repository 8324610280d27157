#pragma once

#include "analysis/ego/change/ego_tie_change.h"
#include "analysis/ego/change/triad_change.h"
#include "core/matrix.h"

namespace kovalt {

// Brokerage as the holes of an ego network, the pairs of alters that are not tied, and how adding or dropping one
// node at the first period would change it. A tie is a present cell above 0.

struct BrokerageElasticity {
    /// (i, l): the change in i's holes of the first period if l joined its alters; missing for its alters and itself.
    tsmat add;
    /// (i, l): the change if alter l left; missing for the others.
    tsmat drop;
    /// HolesAdded, HolesRemoved, AvgAdded, AvgRemoved, NodesAdded, NodesRemoved, T1_Holes, T2_Holes, NetDiff,
    /// T1_Hpct, T2_Hpct, over the nodes that did join or leave by the second period.
    tsmat nodes;
    /// (i, l): 1 where l became an alter of i, -1 where it ceased to be one.
    timat change;
};

/// An ego for which n - 1 others are unobserved as alters at either period, their cells missing, has missing rows.
/// O(n^2 + the sum over egos of the ties of their alters).
BrokerageElasticity brokerage_elasticity(const tsmat& first, const tsmat& second, TieDirection ego_ties,
                                         AlterTie alter_ties);

}  // namespace kovalt

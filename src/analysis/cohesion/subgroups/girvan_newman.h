#pragma once

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

/// Removes the edges of the highest betweenness, equal at 4 decimals, round after round, from a symmetric network.
/// Gives a column for the first partition into weak components reached at each new number of components, labelled
/// "C" and that number, in increasing order, until there are at least `most_clusters`, no edge is left, or n(n - 1)/2
/// rounds have passed. A network without edges gives its nodes alone. Loops are left out.
[[nodiscard]] timat girvan_newman_partitions(tnodelist network, int most_clusters);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

// The range of a node's ties over the groups of an attribute ("Range", Applied Network Analysis, 1983), with the
// cohesion of a group measured as in "Network structure and knowledge transfer: the effects of cohesion and range"
// (Administrative Science Quarterly 48, 2003). Tie values count as they stand, the diagonal too; the caller has made
// missing cells 0. The network's cells that are not zero are all that is read, in column order, so the sums are those
// of whole rows. `group` gives each node's group from 1 to k, or 0 for a node in none: ties to such a node count in no
// share.

/// The part of the ties sent by a group's members that goes to members. Missing for a group whose members send
/// nothing. O(k + the cells).
tdvec group_cohesion(const SparseRows& network, const tivec& group, int k);

/// 1 minus the sum over groups of the squared share of a node's ties into the group times its cohesion; 1 for a node
/// without ties. A group without cohesion adds nothing, unless the node has ties into it: then the range is missing.
/// O(n k + the cells).
tdvec burt_range(const SparseRows& network, const tivec& group, const tdvec& cohesion);

}  // namespace kovalt

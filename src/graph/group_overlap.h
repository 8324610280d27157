#pragma once

#include "graph/subgroups.h"

namespace kovalt {

// Tables of groups of the nodes 1..n, without labels.

/// Nodes by groups, 1 for a member.
[[nodiscard]] tbmat group_indicator(const Groups& groups, int n);
/// Nodes by nodes: the number of groups that hold both.
[[nodiscard]] tsmat GroupCoMembership(const Groups& groups, int n);
/// Groups by groups: the number of nodes in both.
[[nodiscard]] tsmat shared_members(const Groups& groups, int n);
/// Nodes by groups: the share of the members that the node is tied to, or is.
[[nodiscard]] tsmat group_participation(const Groups& groups, const Graph& graph);

}  // namespace kovalt

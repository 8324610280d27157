#pragma once

#include <functional>
#include <span>

#include "dataset/dataset_writer.h"
#include "graph/subgroups.h"

namespace kovalt {

// Tables of groups of the nodes 1..n, without labels.

/// Nodes by groups, 1 for a member.
[[nodiscard]] tbmat group_indicator(const Groups& groups, int n);
/// Saves the group_indicator of the nodes 1..rows.nr() a row at a time, polling for STOP between rows, so that no
/// table of nodes by groups is held: a result of thousands of nodes and groups writes hundreds of megabytes. The
/// header takes the title and row labels of `rows`, whose shape beyond its rows and whose cells are not looked at.
void save_group_indicator(std::string_view name, const Groups& groups, const tmat& rows, const SaveOptions& options);
/// The maximal cliques of at least `minimum_size` nodes, in the order found, or one empty group if there is none. A
/// nonzero cell is a tie from its row to its column, read in that direction only.
[[nodiscard]] Groups CliqueMembership(const tbmat& adjacency, int minimum_size);
/// The same for the sets whose members are at most `max_distance` steps apart.
[[nodiscard]] Groups NCliqueMembership(const Graph& graph, int max_distance, int minimum_size);
/// Their group_indicator.
[[nodiscard]] tbmat CliqueMembershipMatrix(const tbmat& adjacency, int minimum_size);
[[nodiscard]] tbmat NCliqueMembershipMatrix(const Graph& graph, int max_distance, int minimum_size);
/// Nodes by nodes: the number of groups that hold both.
[[nodiscard]] tsmat GroupCoMembership(const Groups& groups, int n);
/// Groups by groups: the number of nodes in both.
[[nodiscard]] tsmat shared_members(const Groups& groups, int n);
/// Nodes by groups: the share of the members that the node is tied to, or is.
[[nodiscard]] tsmat group_participation(const Groups& groups, const Graph& graph);
/// The same one row at a time, for nodes 1..n in turn: `row(node, shares)`. Costs the ties of the members.
void for_each_participation_row(const Groups& groups, const Graph& graph,
                                const std::function<void(int, std::span<const float>)>& row);
/// For each node, the numbers of the groups that hold it, ascending.
[[nodiscard]] Groups memberships(const Groups& groups, int n);

}  // namespace kovalt

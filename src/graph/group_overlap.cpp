/*
 * Converts groups, held as lists of member nodes, into tables of nodes and groups, and finds the
 * clique groups that feed some of them. Several tables first turn the lists round, so that each
 * node lists its groups; this gives rows without searching every group. Node and group numbers
 * start at 1 while the vectors start at 0, hence the subtractions of 1.
 */
#include "graph/group_overlap.h"

#include <algorithm>

#include "graph/distances.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

int count_of(const Groups& groups) { return static_cast<int>(groups.size()); }

}  // namespace

tbmat group_indicator(const Groups& groups, int n) {
    tbmat indicator(n, count_of(groups));
    for (int k = 1; k <= indicator.nc(); ++k) {
        for (const int member : groups[k - 1]) indicator(member, k) = 1;
    }
    return indicator;
}

void save_group_indicator(std::string_view name, const Groups& groups, const tmat& rows, const SaveOptions& options) {
    DatasetWriter writer(name, options);
    const int n = rows.nr(), count = count_of(groups);
    const Groups groups_of_node = memberships(groups, n);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        writer.cells().savemembers(groups_of_node[i - 1], count);
    }
    tbmat description;
    description.setdim(n, count, 1);
    description.title = rows.title;
    description.rdvn = rows.rdvn;
    writer.finish(description);
}

namespace {

// Ensures that a table made from the result has at least one column, even if it is all zeros.
Groups or_one_empty(Groups groups) {
    if (groups.empty()) groups.emplace_back();
    return groups;
}

}  // namespace

Groups CliqueMembership(const tbmat& adjacency, int minimum_size) {
    const Graph ties(adjacency, [](std::uint8_t cell) { return cell != 0; });
    return or_one_empty(FindMaximalCliques(ties, minimum_size));
}

Groups NCliqueMembership(const Graph& graph, int max_distance, int minimum_size) {
    // Distances are taken in the whole graph, so a path that links two members may run through
    // nodes outside their group.
    const timat within = getwithindist(graph, max_distance);
    const Graph ties(within, [](int cell) { return cell != 0; });
    return or_one_empty(FindMaximalCliques(ties, minimum_size));
}

tbmat CliqueMembershipMatrix(const tbmat& adjacency, int minimum_size) {
    return group_indicator(CliqueMembership(adjacency, minimum_size), adjacency.nr());
}

tbmat NCliqueMembershipMatrix(const Graph& graph, int max_distance, int minimum_size) {
    return group_indicator(NCliqueMembership(graph, max_distance, minimum_size), graph.n());
}

// The diagonal counts the groups that hold each node. Groups {1, 2} and {2, 3} give 2 at (2, 2), 1
// at (1, 2) and 0 at (1, 3).
tsmat GroupCoMembership(const Groups& groups, int n) {
    tsmat counts(n, n);
    for (const Group& group : groups) {
        for (const int i : group) {
            for (const int j : group) ++counts(i, j);
        }
    }
    return counts;
}

// Groups are visited in ascending order, which sorts each node's list; a node in no group keeps an
// empty one.
Groups memberships(const Groups& groups, int n) {
    Groups groups_of_node(n);
    for (int k = 1; k <= count_of(groups); ++k) {
        for (const int member : groups[k - 1]) groups_of_node[member - 1].push_back(k);
    }
    return groups_of_node;
}

tsmat shared_members(const Groups& groups, int n) {
    // With the lists turned round, groups take the place of nodes. Groups {1, 2, 3} and {2, 3, 4}
    // share nodes 2 and 3, so cell (1, 2) is 2.
    return GroupCoMembership(memberships(groups, n), count_of(groups));
}

void for_each_participation_row(const Groups& groups, const Graph& graph,
                                const std::function<void(int, std::span<const float>)>& row) {
    const Groups groups_of_node = memberships(groups, graph.n());
    std::vector<float> shares(groups.size());
    std::vector<int> tied(groups.size());
    std::vector<int> reached;
    const auto count_groups_of = [&](int member) {
        for (const int k : groups_of_node[member - 1]) {
            // A group is noted at its first hit only, so that later loops visit each reached group
            // once.
            if (tied[k - 1]++ == 0) reached.push_back(k);
        }
    };
    // A node and its alters are members of the groups that it is tied to, or in.
    const Graph alters = graph.neighborhoods(TieDirection::out);
    for (int node = 1; node <= graph.n(); ++node) {
        checkpoint(node - 1, graph.n());
        count_groups_of(node);
        for (const int alter : alters.getalters(node)) count_groups_of(alter);
        for (const int k : reached) {
            // An empty group is never reached, so the divisor is not zero. For group {2, 3, 4, 5},
            // node 2 with ties to 3 and 4 scores 3 / 4 = 0.75.
            shares[k - 1] = static_cast<float>(tied[k - 1]) / static_cast<float>(groups[k - 1].size());
        }
        // The span shows a buffer that is reused for the next node, so a callback that needs the
        // shares later must copy them.
        row(node, shares);
        for (const int k : reached) shares[k - 1] = 0, tied[k - 1] = 0;
        reached.clear();
    }
}

tsmat group_participation(const Groups& groups, const Graph& graph) {
    tsmat scores(graph.n(), count_of(groups));
    for_each_participation_row(groups, graph, [&](int node, std::span<const float> shares) {
        std::ranges::copy(shares, scores.row(node).begin());
    });
    return scores;
}

}  // namespace kovalt

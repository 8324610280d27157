#include "graph/group_overlap.h"

#include <algorithm>

#include "graph/bit_rows.h"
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

tsmat GroupCoMembership(const Groups& groups, int n) {
    tsmat counts(n, n);
    for (const Group& group : groups) {
        for (const int i : group) {
            for (const int j : group) ++counts(i, j);
        }
    }
    return counts;
}

tsmat shared_members(const Groups& groups, int n) {
    Groups groups_of_node(n);
    for (int k = 1; k <= count_of(groups); ++k) {
        for (const int member : groups[k - 1]) groups_of_node[member - 1].push_back(k);
    }
    return GroupCoMembership(groups_of_node, count_of(groups));
}

tsmat group_participation(const Groups& groups, const Graph& graph) {
    const BitRows joined(graph);
    tsmat scores(graph.n(), count_of(groups));
    for (int node = 1; node <= graph.n(); ++node) {
        checkpoint(node - 1, graph.n());
        std::ranges::transform(groups, scores.row(node).begin(), [row = joined[node]](const Group& group) {
            const auto tied = std::ranges::count_if(group, [&](int member) { return row.has(member); });
            return static_cast<float>(tied) / static_cast<float>(group.size());
        });
    }
    return scores;
}

}  // namespace kovalt

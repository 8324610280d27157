#include "numeric/blocks/group_ties.h"

#include "base/index_check.h"
#include "base/values.h"
#include "core/nonzero_cells.h"

namespace kovalt {

std::vector<Arc> arcs_of(const tbmat& network, bool loops) {
    std::vector<Arc> arcs;
    for (int i = 1; i <= network.nr(); ++i) {
        for_each_nonzero(network.row(i), [&](int j, std::uint8_t) {
            if (i != j || loops) arcs.push_back({i, j});
        });
    }
    return arcs;
}

tivec permuted_groups(const tivec& groups, const tivec& p) {
    check_length(p.n(), groups.n());
    tivec permuted(groups.n());
    for (int i = 1; i <= groups.n(); ++i) permuted[i] = groups[p[i]];
    return permuted;
}

std::int64_t arcs_within_groups(std::span<const Arc> arcs, const tivec& group_of_node) {
    std::int64_t within = 0;
    for (const Arc& arc : arcs) within += group_of_node[arc.from] == group_of_node[arc.to];
    return within;
}

tdmat arcs_by_group_pair(std::span<const Arc> arcs, const tivec& group_of_node, int k) {
    for (const int g : group_of_node) check_index(g, k);
    tdmat counts(k, k);
    for (const Arc& arc : arcs) counts(group_of_node[arc.from], group_of_node[arc.to]) += 1;
    return counts;
}

std::vector<ValuedArc> valued_arcs_of(const tsmat& network, bool loops) {
    std::vector<ValuedArc> arcs;
    for (int i = 1; i <= network.nr(); ++i) {
        for_each_nonzero(network.row(i), [&](int j, float x) {
            if (i != j || loops) arcs.push_back({i, j, x, is_missing(x)});
        });
    }
    return arcs;
}

ArcBlockSums arc_block_sums(std::span<const ValuedArc> arcs, const tivec& group_of_node, int k) {
    for (const int g : group_of_node) check_index(g, k);
    ArcBlockSums blocks{tdmat(k, k), tdmat(k, k), tdmat(k, k)};
    for (const ValuedArc& arc : arcs) {
        const int a = group_of_node[arc.from], b = group_of_node[arc.to];
        if (arc.is_missing) {
            blocks.missing_cells(a, b) += 1;
        } else {
            blocks.sums(a, b) += arc.value;
            blocks.squares(a, b) += double{arc.value} * arc.value;
        }
    }
    return blocks;
}

}  // namespace kovalt

/*
 * Reads a network once into a list of its non-zero cells and then tallies that list by the groups
 * at both ends, so a new labelling needs no second pass over the matrix. Binary networks go from
 * arcs_of to the two counting functions, valued ones from valued_arcs_of to arc_block_sums, with
 * missing cells in a list of their own. The functions share no state, and nodes and groups are
 * numbered from 1.
 */
#include "numeric/blocks/group_ties.h"

#include <algorithm>

#include "base/index_check.h"
#include "base/values.h"
#include "core/nonzero_cells.h"

namespace kovalt {

double symmetrize_by_maximum(tbmat& a) {
    std::int64_t pairs = 0, equal = 0;
    for (int i = 1; i <= a.nr(); ++i) {
        for (int j = i + 1; j <= a.nc(); ++j) {
            ++pairs;
            // The comparison must come before the write, which makes the two cells equal. Pairs
            // (0, 1), (1, 1) and (0, 0) count 2 of 3, so the result is 2/3.
            equal += a(i, j) == a(j, i);
            a(i, j) = a(j, i) = std::max(a(i, j), a(j, i));
        }
    }
    return pairs == 0 ? 1 : static_cast<double>(equal) / static_cast<double>(pairs);
}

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
    // Groups 1, 1, 2 with p = 3, 1, 2 give 2, 1, 1.
    for (int i = 1; i <= groups.n(); ++i) permuted[i] = groups[p[i]];
    return permuted;
}

std::int64_t arcs_within_groups(std::span<const Arc> arcs, const tivec& group_of_node) {
    std::int64_t within = 0;
    for (const Arc& arc : arcs) within += group_of_node[arc.from] == group_of_node[arc.to];
    return within;
}

tdmat arcs_by_group_pair(std::span<const Arc> arcs, const tivec& group_of_node, int k) {
    // The labels become matrix indexes below, so they are checked first, once for each node and
    // not for each arc.
    for (const int g : group_of_node) check_index(g, k);
    tdmat counts(k, k);
    for (const Arc& arc : arcs) counts(group_of_node[arc.from], group_of_node[arc.to]) += 1;
    return counts;
}

ValuedArcs valued_arcs_of(const tsmat& network, bool loops) {
    ValuedArcs arcs;
    arcs.first.push_back(0);
    for (int i = 1; i <= network.nr(); ++i) {
        for_each_nonzero(network.row(i), [&](int j, float x) {
            if (i == j && !loops) return;
            if (is_missing(x)) {
                arcs.missing_cells.push_back({i, j});
            } else {
                arcs.to.push_back(j);
                arcs.value.push_back(x);
            }
        });
        // A row without present values repeats the offset before it, which arc_block_sums reads as
        // an empty row.
        arcs.first.push_back(static_cast<int>(arcs.to.size()));
    }
    return arcs;
}

ArcBlockSums arc_block_sums(const ValuedArcs& arcs, const tivec& group_of_node, int k) {
    check_length(group_of_node.n(), static_cast<std::int64_t>(arcs.first.size()) - 1);
    for (const int g : group_of_node) check_index(g, k);
    ArcBlockSums blocks{tdmat(k, k), tdmat(k, k), tdmat(k, k)};
    // Two banks of sums for each row, so that neighbouring arcs into one block do not wait for each other.
    std::vector<double> sums(2 * static_cast<std::size_t>(k)), squares(2 * static_cast<std::size_t>(k));
    const int* const group = group_of_node.data() - 1;
    for (int i = 1; i <= group_of_node.n(); ++i) {
        const int end = arcs.first[i];
        int c = arcs.first[i - 1];
        if (c == end) continue;
        std::ranges::fill(sums, 0);
        std::ranges::fill(squares, 0);
        // With k = 3 and arcs into groups 2, 2, 1 the slots are 1, 4 and 0: a pair uses separate
        // banks even for one group, and an odd arc left over goes to the first bank.
        for (; c + 1 < end; c += 2) {
            const double x = arcs.value[c], y = arcs.value[c + 1];
            const int b = group[arcs.to[c]] - 1, d = k + group[arcs.to[c + 1]] - 1;
            sums[b] += x;
            squares[b] += x * x;
            sums[d] += y;
            squares[d] += y * y;
        }
        if (c < end) {
            const double x = arcs.value[c];
            const int b = group[arcs.to[c]] - 1;
            sums[b] += x;
            squares[b] += x * x;
        }
        const int a = group[i];
        for (int b = 1; b <= k; ++b) {
            blocks.sums(a, b) += sums[b - 1] + sums[k + b - 1];
            blocks.squares(a, b) += squares[b - 1] + squares[k + b - 1];
        }
    }
    for (const Arc& arc : arcs.missing_cells) blocks.missing_cells(group[arc.from], group[arc.to]) += 1;
    return blocks;
}

}  // namespace kovalt

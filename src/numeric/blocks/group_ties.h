#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

// Counts of the ties between groups of nodes, recounted under many relabellings of the nodes. A network is read once
// into its list of arcs, so that each count costs the number of ties and not the number of cells.

struct Arc {
    int from;
    int to;
};

/// Makes the two cells of each pair their maximum; gives the share of pairs that were already equal, 1 without pairs.
double symmetrize_by_maximum(tbmat& network);

/// The cells (i, j) that are ties, row by row; the cells (i, i) only with `loops`. A cell is a tie when it is not 0.
[[nodiscard]] std::vector<Arc> arcs_of(const tbmat& network, bool loops);

/// The group of node i is groups[p[i]]: the labels of the permuted nodes, or the identity for the observed ones.
[[nodiscard]] tivec permuted_groups(const tivec& groups, const tivec& p);

/// The arcs whose two ends are in one group.
[[nodiscard]] std::int64_t arcs_within_groups(std::span<const Arc> arcs, const tivec& group_of_node);

/// The arcs from each group to each, groups 1..k.
[[nodiscard]] tdmat arcs_by_group_pair(std::span<const Arc> arcs, const tivec& group_of_node, int k);

/// The cells that are not 0, row by row as compressed rows, and apart from them the missing ones.
struct ValuedArcs {
    /// Row i's cells are at first[i - 1] .. first[i] - 1.
    std::vector<int> first;
    std::vector<int> to;
    std::vector<float> value;
    std::vector<Arc> missing_cells;
};

/// The cells (i, i) only with `loops`.
[[nodiscard]] ValuedArcs valued_arcs_of(const tsmat& network, bool loops);

/// Per block of groups 1..k, the sums and squares of the present values and the number of missing cells.
struct ArcBlockSums {
    tdmat sums;
    tdmat squares;
    tdmat missing_cells;
};

/// The cost is the number of arcs and of blocks.
[[nodiscard]] ArcBlockSums arc_block_sums(const ValuedArcs& arcs, const tivec& group_of_node, int k);

}  // namespace kovalt

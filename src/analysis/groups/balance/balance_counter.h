#pragma once

#include <array>
#include <string>

#include "core/matrix.h"

namespace kovalt {

// Triples of a signed network by the kind of each of their three ties and by whether its two nodes share an
// attribute value. A pair (x, y) is coded by its tie (P: positive, else N: negative, else none) and its similarity
// (s: same value, d: different), in the order Ps, Pd, Ns, Nd, s, d. A triple (i, j, k) is labelled
// code(i, j)|code(j, k)|code(i, k), and the 216 labels are listed with the first code running slowest.

inline constexpr int balance_categories = 216;

/// The labels in their fixed order.
[[nodiscard]] std::array<std::string, balance_categories> balance_category_labels();

/// Cells of at least 1 are ties, in both networks; a missing cell is none. The networks are square and as long as
/// the attribute.
struct SignedNetwork {
    const tsmat& positive;
    const tsmat& negative;
    const tivec& attribute;
};

/// How many ordered triples of distinct nodes fall into each category. Costs n^3 steps after coding each pair once.
[[nodiscard]] std::array<std::int64_t, balance_categories> count_balance_triples(const SignedNetwork& network);

/// For each node i, its triples (i, k, l) labelled code(i, k)|code(k, l)|code(i, l); within its ego network only
/// those whose pair (i, l) is tied. Nodes by categories.
[[nodiscard]] timat count_node_triples(const SignedNetwork& network, bool within_ego_network);

}  // namespace kovalt

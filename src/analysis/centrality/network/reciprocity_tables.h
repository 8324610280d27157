#pragma once

#include "core/matrix.h"

namespace kovalt {

// The network is square, and a tie is a present cell above 0. Both tables come with their titles.

enum class ReciprocityMethod {
    /// The mutual share of the pairs with any tie.
    dyad_based,
    /// The returned share of the arcs.
    arc_based,
    /// By dyads within a group, by arcs between groups.
    hybrid,
};

/// The reciprocity from each row group to each column group; 0 where there is nothing to count. A partition holds a
/// group number from 1 for each node; the dyad-based method needs the same one twice. Self-loops never count.
[[nodiscard]] tsmat group_reciprocity(const tsmat& network, const tivec& row_groups, const tivec& column_groups,
                                      ReciprocityMethod method);

/// Six labelled proportions for each node, missing where there is nothing to count. Here a tie is returned only by
/// one of equal value.
[[nodiscard]] tsmat node_reciprocity(const tsmat& network, ReciprocityMethod method, Diagonal diagonal);

}  // namespace kovalt

#pragma once

#include <array>

#include "base/random.h"
#include "core/matrix.h"
#include "numeric/significance/permutation_test.h"

namespace kovalt {

/// Ties of a symmetric network, each counted once, by the categories 1 and 2 of its two nodes: 1-1, 1-2 and 2-2.
struct JoinCounts {
    std::array<double, 3> observed{};
    /// The observed counts against those of relabellings of the nodes; empty without any.
    std::vector<PermutationTally> tallies;
};

/// Categories 1..2 for each node. Relabellings are drawn by swap_each_with_any_once_seeded from `generator`, which the
/// caller seeds, and STOP keeps those drawn. Each costs the number of ties.
[[nodiscard]] JoinCounts join_counts(const tbmat& symmetric, const tivec& categories, int permutations,
                                     SystemGenerator& generator = system_generator);

}  // namespace kovalt

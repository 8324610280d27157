#pragma once

#include <cstdint>
#include <vector>

#include "base/random.h"
#include "core/matrix.h"
#include "numeric/significance/permutation_test.h"

namespace kovalt {

/// The ties of a symmetric network within groups (internal) and between them (external). Every ordered pair (i, j)
/// of a tie counts, so an undirected tie counts twice; the pairs (i, i) count, as internal, only with loops.
struct EIOptions {
    bool loops = false;
    /// Relabellings of the nodes, each drawn from the last by ShuffleDslvector. The caller seeds.
    int permutations = 0;
};

struct EIIndexTest {
    std::int64_t internal = 0;
    std::int64_t external = 0;
    /// Internal and external ties of each group (k x 2) and of each node (n x 2), counted at the first node.
    tdmat group_ties;
    tdmat node_ties;
    /// Of the internal and external counts and of their difference E - I; empty without permutations.
    std::vector<PermutationTally> tallies;
    /// The permutations drawn before the end or STOP.
    int performed = 0;

    std::int64_t ties() const { return internal + external; }
};

/// Groups 1..k, one for each node. Each permutation costs the number of ties, and is drawn from `generator`, which the
/// caller seeds.
[[nodiscard]] EIIndexTest ei_index_test(const tbmat& symmetric, const tivec& groups, int k, const EIOptions& options,
                                        SystemGenerator& generator = system_generator);

}  // namespace kovalt

#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// The difference in means of a node attribute between two groups of nodes, judged by dealing the values out to the
// nodes again at random.

struct TTestResult {
    /// Mean of group 1 less mean of group 2.
    double difference = missing;
    /// (count + 1) / (permutations + 1) for the sum of group 1 as large, as small, and the between-groups sum of
    /// squares as large as observed.
    double group1_greater = missing;
    double group2_greater = missing;
    double two_tailed = missing;
    int permutations = 0;
};

/// `groups` holds 1 or 2 for each case. Only the cases with a value are dealt out again, so each group keeps its size.
/// The permutations are in-place shuffles from the generator, which it seeds with `seed` (0: each is the identity);
/// STOP keeps those drawn. O(permutations x cases).
[[nodiscard]] TTestResult permutation_t_test(const tivec& groups, const tsvec& values, int permutations, int seed,
                                             SystemGenerator& generator = system_generator);

}  // namespace kovalt

#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

// CONCOR (Breiger, Boorman and Arabie 1975): correlating the rows of a correlation matrix again and again drives every
// correlation to +1 or -1, which splits the nodes in two.

struct ConcorRules {
    /// The iterations end once every correlation reaches this in absolute value ...
    float threshold = 0.8f;
    /// ... or after this many; at least one runs.
    int max_iterations = 25;
    /// What two constant rows correlate to; one constant row correlates 0 with any other.
    float both_constant = 1;
};

struct ConcorHalves {
    /// The nodes that correlate positively with the block's first node, itself included, in block order.
    std::vector<int> first;
    std::vector<int> second;
    int iterations = 0;
};

/// Splits a block of nodes by their correlations in a square matrix, iterated within the block. Two rows are compared
/// over the columns of the block where neither has a missing cell; with none left they correlate 0. Each pair is
/// summed column by column in block order. An iteration costs m^3 / 2 for a block of m nodes.
[[nodiscard]] ConcorHalves ConcorIterateAndSplit(const tsmat& correlations, std::span<const int> block,
                                                 const ConcorRules& rules = {});

/// The rows' Pearson correlations with each other, by the rules above. O(n^2 m) for n rows of m columns.
[[nodiscard]] tsmat correlate_rows(const tsmat& m, float both_constant = 1);

}  // namespace kovalt

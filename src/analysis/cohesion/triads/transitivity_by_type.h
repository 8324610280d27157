#pragma once

#include <cstdint>

#include "core/matrix.h"

namespace kovalt {

/// When an ordered triple i -> j -> k with cells d = x(i,j), e = x(j,k), f = x(i,k) counts as a two-path and as
/// transitive.
enum class TransitivityType {
    unknown,
    /// d > 0 and e > 0; transitive when f > 0.
    adjacency,
    /// Always; transitive when f >= min(d, e).
    strong,
    /// When min(d, e) reaches the strong-tie minimum; transitive when f reaches the weak-tie minimum.
    weak,
    /// Always; transitive when f <= d + e.
    euclidean,
    /// Always; transitive when f >= d e.
    stochastic,
};

struct TripleCounts {
    /// The ordered triples of different nodes whose three cells are present.
    std::int64_t triples = 0;
    std::int64_t two_paths = 0;
    std::int64_t transitive = 0;
    /// Adjacency: triples with at least two positive cells among d, e, f, and with three.
    std::int64_t two_legs = 0;
    std::int64_t three_legs = 0;
};

/// Every triple is judged: one by one those with two or three cells other than 0, found through the nodes' lists of
/// such cells; in groups that share a verdict those with one, and those with none. O(n^2 + the sum, over the cells
/// other than 0, of the list lengths of their two nodes), in 64-bit counts.
[[nodiscard]] TripleCounts count_transitive_triples(const tsmat& m, TransitivityType type, double strong = missing,
                                                    double weak = 1e-6);

}  // namespace kovalt

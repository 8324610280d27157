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

/// Every triple is judged, but only those that touch a cell other than 0 one by one: the rest share the verdict of
/// three cells of 0. O(n x the cells other than 0), in 64-bit counts.
[[nodiscard]] TripleCounts count_transitive_triples(const tsmat& m, TransitivityType type, double strong = missing,
                                                    double weak = 1e-6);

}  // namespace kovalt

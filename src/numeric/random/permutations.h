#pragma once

#include <span>
#include <utility>

#include "core/matrix.h"
#include "core/shuffle.h"
#include "numeric/random/generators.h"

namespace kovalt {

// The shuffles of the permutation tests. Each continues from the vector's present order unless it says otherwise.

/// Starts from 1..n, then swap_each_with_any_once_seeded; so while the generator is unseeded it stays 1..n.
void random_permutation(tivec& v, SystemGenerator& generator);
/// random_permutation on the shared generator.
inline void RandomPermutationVector(tivec& v) { random_permutation(v, system_generator); }

inline void ShuffleDslvector(tivec& v) { ShuffleTvec(v); }

/// Has no rule for the seed 0.
inline void ShuffleTivec(tivec& v) { randomlypermute(v); }

/// ShuffleTivec, but 1..n if the generator was made with the seed 0.
void ShuffleVector(tivec& v, const systemrng& generator);

/// The in-place shuffle on RandomIntBetween, which the system generator does not govern.
void ShuffleSivector(tivec& v);

/// The symmetric 0/1 graph on n nodes whose ties are the first of the pairs in the order of a random_permutation.
/// Asked for more ties than there are pairs, it warns and takes them all.
DenseMatrix<std::int16_t> RandomGraphFromPairs(int n, std::span<const std::pair<int, int>> pairs, int nties,
                                               SystemGenerator& generator = system_generator);

}  // namespace kovalt

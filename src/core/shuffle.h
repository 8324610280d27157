#pragma once

#include "base/random.h"
#include "core/matrix_base.h"

namespace kovalt {

// Random orders from a system generator. Each routine draws in its own way, which published seeds rely on.

/// Exchanges each position with any position.
void swap_each_with_any(tivec& v, SystemGenerator& generator);
/// The same, but 1..n instead while the generator is unseeded.
void swap_each_with_any_once_seeded(tivec& v, SystemGenerator& generator);
/// Exchanges each position with itself or a later one: the in-place shuffle.
void swap_each_with_later(tivec& v, SystemGenerator& generator);
/// Exchanges each position, from the last, with itself or an earlier one.
void swap_each_with_earlier(tivec& v, SystemGenerator& generator);
/// Sorts a permutation of 1..n by a random key for each value, the larger first.
void sort_by_random_keys(tivec& permutation, SystemGenerator& generator);
/// A position in 1..n.
int random_position(const tivec& v, SystemGenerator& generator);

// The older names, on the shared generator. A caller that wants a different order every time calls SystemRandomize
// first.

inline void ShuffleTvec(tivec& v) { swap_each_with_any_once_seeded(v, system_generator); }
inline void randomlypermute(tivec& v) { swap_each_with_later(v, system_generator); }
inline void shuffle(tivec& v) { swap_each_with_earlier(v, system_generator); }
inline void sortrandomly(tivec& permutation) { sort_by_random_keys(permutation, system_generator); }
inline int randomcell(const tivec& v) { return random_position(v, system_generator); }

/// Selects the nodes as rows in a random order. The cells stay where they are.
void randomlypermutenodes(tmat& m);

}  // namespace kovalt

#pragma once

#include "core/matrix_base.h"

namespace kovalt {

// Random orders from the system generator. Each routine draws in its own way, which published seeds rely on. A caller
// that wants a different order every time calls SystemRandomize first.

/// Exchanges each position with any position. While RandSeed is 0 it gives 1..n instead.
void ShuffleTvec(tivec& v);

/// Exchanges each position with itself or a later one: the in-place shuffle.
void randomlypermute(tivec& v);

/// Exchanges each position, from the last, with itself or an earlier one.
void shuffle(tivec& v);

/// Sorts a permutation of 1..n by a random key for each value, the larger first.
void sortrandomly(tivec& permutation);

/// A position in 1..n.
int randomcell(const tivec& v);

/// Selects the nodes as rows in a random order. The cells stay where they are.
void randomlypermutenodes(tmat& m);

}  // namespace kovalt

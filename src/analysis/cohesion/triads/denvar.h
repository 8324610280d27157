#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Clumpiness as the spread of the densities of random sets of nodes: a clumpy network has dense and empty patches.

struct DensitySpread {
    double mean, sd;
};

/// The densities of `samples` random sets of `grid` nodes, the first `grid` of `order` after each shuffle
/// (swap_each_with_later from the generator, which it does not seed). Each shuffle continues from the order that the
/// one before left, and `order` keeps the last. Missing cells count as 0; values count as they are; the diagonal
/// takes no part. O(samples x grid^2).
[[nodiscard]] DensitySpread sampled_densities(const tsmat& m, tivec& order, int grid, int samples,
                                              SystemGenerator& generator);

}  // namespace kovalt

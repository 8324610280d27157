#pragma once

#include "core/matrix.h"
#include "numeric/random/generators.h"

namespace kovalt {

// Every draw comes from ShuffledSystemRandom, cell by cell along the rows. Published seeds rely on that order.

[[nodiscard]] tsmat uniform_draws(int rows, int columns, Seed& seed);

struct BernoulliOptions {
    int nodes = 10;
    int trials = 1;
    /// An excluded diagonal is 0 and takes no draws.
    Diagonal diagonal = Diagonal::excluded;
};

/// The successes in each cell's trials. A single row or column of probabilities holds for all rows or columns, and a
/// missing probability is 0. Throws Error if there are otherwise fewer rows or columns than nodes.
[[nodiscard]] timat bernoulli_graph(const tsmat& probabilities, const BernoulliOptions& options, Seed& seed);

}  // namespace kovalt

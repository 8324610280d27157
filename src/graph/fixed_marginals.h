#pragma once

#include <cstdint>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

struct SwapOptions {
    std::int64_t steps = 0;
    /// The chance that a step tries a rectangle of cells rather than a hexagon.
    float rectangle_probability = 1;
    /// Include it for two-mode data, whose cells (i, i) are like any others.
    Diagonal diagonal = Diagonal::excluded;
    /// Lets rectangles move ties onto an excluded diagonal.
    bool loops_allowed = false;
    /// Keeps a symmetric matrix so, by mirrored rectangles alone.
    bool symmetric = false;
};

/// Randomizes a 0/1 matrix, keeping its row and column sums, by flipping cycles of cells that alternate between 1 and
/// 0 ("A Markov Chain Monte Carlo Method for Generating Random (0,1)-Matrices with Given Marginals", Sankhya A 58,
/// 1996). Cells of any other value stay. It draws from the generator, which it does not seed: each step the kind of
/// cycle, then its rows, then its columns.
void RandomizeFixedMarginals(timat& m, const SwapOptions& options, SystemGenerator& generator = system_generator);

}  // namespace kovalt

#pragma once

#include <functional>

#include "core/matrix.h"
#include "numeric/random/generators.h"

namespace kovalt {

enum class Distribution { uniform, normal, binomial, poisson, gamma, exponential };

struct DistributionParameters {
    double mean = 0;
    double sd = 1;
    double poisson_mean = 1;
    double probability = 0.5;
    int trials = 1;
    int order = 1;
};

/// The next value of the distribution. Uniform draws from the combined congruential generator, the others from the
/// deviates' subtractive one; a seed that restarts restarts the generator that draws.
[[nodiscard]] double draw(Distribution distribution, const DistributionParameters& parameters, Seed& seed);

/// Fills a matrix row by row, left to right, with draws; without a valid diagonal its cells are skipped and made
/// missing. `row_done` hears of each row.
void fill_random(tsmat& m, Distribution distribution, const DistributionParameters& parameters, bool diagonal_valid,
                 Seed& seed, const std::function<void(int)>& row_done = {});

}  // namespace kovalt

/*
 * Fills matrices with seeded random draws, either as they come or as counts of successes against a
 * probability per cell.
 */
#include "analysis/change/random/bernoulli.h"

#include "platform/progress.h"

namespace kovalt {

tsmat uniform_draws(int rows, int columns, Seed& seed) {
    tsmat draws(rows, columns);
    for (float& cell : draws.cells()) cell = ShuffledSystemRandom(seed);
    return draws;
}

timat bernoulli_graph(const tsmat& probabilities, const BernoulliOptions& options, Seed& seed) {
    const int n = options.nodes;
    for (const int side : {probabilities.nr(), probabilities.nc()}) {
        if (side != 1) check_index(n, side);
    }
    timat counts(n, n);
    std::uint16_t draws = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j && options.diagonal == Diagonal::excluded) continue;
            // Clamping the indices stretches a single row or column: with one row, every i reads
            // row 1.
            const float p =
                zero_if_missing(probabilities(std::min(i, probabilities.nr()), std::min(j, probabilities.nc())));
            for (int trial = 0; trial < options.trials; ++trial) {
                counts(i, j) += ShuffledSystemRandom(seed) <= p;
                // The 16-bit counter wraps to 0 after 65536 draws, so checkpoint runs once per
                // that many.
                if (++draws == 0) checkpoint();
            }
        }
    }
    return counts;
}

}  // namespace kovalt

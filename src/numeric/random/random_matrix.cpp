/*
 * Turns a choice of distribution into draws and fills a matrix with them. One Seed passes by
 * reference through all the draws of a fill, so a negative value restarts the sequence at the
 * first draw and the later ones continue it.
 */
#include "numeric/random/random_matrix.h"

#include "numeric/random/distributions.h"

namespace kovalt {

double draw(Distribution distribution, const DistributionParameters& parameters, Seed& seed) {
    switch (distribution) {
        case Distribution::uniform: return CombinedCongruentialRandom(seed);
        case Distribution::normal: return parameters.mean + parameters.sd * NormalDeviate(seed);
        case Distribution::binomial: return BinomialDeviate(parameters.probability, parameters.trials, seed);
        case Distribution::poisson: return PoissonDeviate(parameters.poisson_mean, seed);
        case Distribution::gamma: return GammaDeviate(parameters.order, seed);
        case Distribution::exponential: return ExponentialDeviate(seed);
    }
    return 0;
}

void fill_random(tsmat& m, Distribution distribution, const DistributionParameters& parameters, bool diagonal_valid,
                 Seed& seed, const std::function<void(int)>& row_done) {
    for (int j = 1; j <= m.nr(); ++j) {
        if (row_done) row_done(j);
        for (int k = 1; k <= m.nc(); ++k) {
            // Skipped without a draw: a 3 by 3 matrix then takes 6 values rather than 9, so the
            // flag also changes which value lands in which cell.
            if (j == k && !diagonal_valid) continue;
            m(j, k) = static_cast<float>(draw(distribution, parameters, seed));
        }
    }
    if (diagonal_valid) return;
    // The diagonal ends at the shorter side: 2 by 5 has only (1, 1) and (2, 2).
    for (int j = 1; j <= std::min(m.nr(), m.nc()); ++j) m(j, j) = missing;
}

}  // namespace kovalt

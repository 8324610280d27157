/*
 * Estimates how density varies over random sets of nodes, from running sums of the densities and
 * of their squares.
 */
#include "analysis/cohesion/triads/denvar.h"

#include <algorithm>
#include <cmath>

#include "core/shuffle.h"

namespace kovalt {

DensitySpread sampled_densities(const tsmat& m, tivec& order, int grid, int samples, SystemGenerator& generator) {
    double sum = 0, squares = 0;
    // Ordered pairs off the diagonal, 20 for a grid of 5. A grid of 1 would make this divisor 0.
    const double pairs = static_cast<double>(grid) * (grid - 1);
    for (int draw = 1; draw <= samples; ++draw) {
        swap_each_with_later(order, generator);
        double total = 0;
        for (int a = 1; a <= grid; ++a) {
            for (int b = 1; b <= grid; ++b) {
                const float cell = m(order[a], order[b]);
                if (a != b && !is_missing(cell)) total += cell;
            }
        }
        const double density = total / pairs;
        sum += density;
        squares += density * density;
    }
    const double mean = sum / samples;
    // Rounding can push a variance near 0 slightly below it, and the square root would then be
    // NaN.
    return {mean, std::sqrt(std::max(0.0, squares / samples - mean * mean))};
}

}  // namespace kovalt

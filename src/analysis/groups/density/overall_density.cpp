/*
 * Summarises a matrix by walking its counted cells twice, first for the count, sum and binary
 * flag, then for the spread around the mean.
 */
#include "analysis/groups/density/overall_density.h"

#include <cmath>

namespace kovalt {

OverallDensity overall_density(const tsmat& m, Diagonal diagonal) {
    const bool skip_diagonal = m.IsSquare() && diagonal == Diagonal::excluded;
    OverallDensity result;
    const auto each_counted = [&](auto&& visit) {
        for (int r = 1; r <= m.nr(); ++r) {
            for (int c = 1; c <= m.nc(); ++c) {
                const float x = m(r, c);
                if (!(skip_diagonal && r == c) && !is_missing(x)) visit(x);
            }
        }
    };
    each_counted([&](float x) {
        result.count += 1;
        result.sum += x;
        if (x != 0 && x != 1) result.binary = false;
    });
    // Leaves the mean, deviation and degree missing and avoids dividing by zero.
    if (result.count == 0) return result;
    result.mean = result.sum / result.count;
    double centred = 0;
    each_counted([&](float x) { centred += (x - result.mean) * (x - result.mean); });
    // Divides by the count itself: cells 0, 1, 1, 0 have mean 0.5 and deviation 0.5.
    result.sd = std::sqrt(centred / result.count);
    result.average_degree = result.sum / m.nr();
    return result;
}

}  // namespace kovalt

/*
 * Computes the distance between every two places from their coordinates. The angles are brought to
 * radians first, then each pair is worked out once and written to both halves of the result. The
 * caller must make sure that columns 1 and 2 exist.
 */
#include "transform/spherical/spherical_distances.h"

#include <algorithm>
#include <cmath>

namespace kovalt {

tsmat spherical_distances(const tsmat& coordinates, AngleUnit unit) {
    constexpr double radius = 3963.1;
    constexpr double radians_per_degree = 0.017453292519943295;
    const int n = coordinates.nr();
    std::vector<double> latitude(n + 1), longitude(n + 1);
    std::vector<char> known(n + 1);
    for (int i = 1; i <= n; ++i) {
        const float p = coordinates(i, 1), l = coordinates(i, 2);
        known[i] = !is_missing(p) && !is_missing(l);
        const auto to_radians = [&](float angle) {
            return unit == AngleUnit::degrees ? static_cast<float>(angle * radians_per_degree) : angle;
        };
        latitude[i] = to_radians(p);
        longitude[i] = to_radians(l);
    }
    tsmat distances(n, n);
    distances.rdvn = distances.cdvn = coordinates.rdvn;
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            if (!known[i] || !known[j]) {
                distances(i, j) = distances(j, i) = missing;
                continue;
            }
            // Passing over the diagonal avoids the acos of a cosine just under 1, which rounding
            // could turn into a small distance from a place to itself.
            if (i == j) continue;
            // Two places on the equator 90 degrees apart give c near 0, so pi/2 x 3963.1, about
            // 6225.2 miles.
            const double c = std::sin(latitude[i]) * std::sin(latitude[j]) +
                             std::cos(latitude[i]) * std::cos(latitude[j]) * std::cos(longitude[i] - longitude[j]);
            distances(i, j) = distances(j, i) = static_cast<float>(radius * std::acos(std::clamp(c, -1.0, 1.0)));
        }
    }
    return distances;
}

}  // namespace kovalt

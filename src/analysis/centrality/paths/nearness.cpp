/*
 * Summarizes a matrix of distances and turns it into nearness. Both rest on the convention that
 * distances run from 0 to n, with n for a pair without a path, so a distance can index a table of
 * n + 1 elements. One such table serves the whole matrix, except under frequency decay, where each
 * row has its own.
 */
#include "analysis/centrality/paths/nearness.h"

#include <numeric>
#include <vector>

#include "base/arithmetic.h"

namespace kovalt {
namespace {

/// Element d counts the cells that hold d, from 0 to n.
std::vector<double> count_distances(std::span<const int> cells, int n) {
    std::vector<double> counts(n + 1);
    for (const int distance : cells) ++counts[distance];
    return counts;
}

/// Element d is the nearness at distance d, from 0 to n, in a row of distances.
std::vector<double> frequency_decay(std::span<const int> row, int n) {
    std::vector<double> nearness = count_distances(row, n);
    // Read before the running sums, which would turn the last element into n and this into 0.
    const double reached = n - nearness[n];
    std::partial_sum(nearness.begin(), nearness.end(), nearness.begin());
    // For the row 0, 1, 1, 2 the sums are 1, 3, 4, 4, 4, and the nearness is 1 at distance 0, 0.5
    // at 1 and 0.25 at 2.
    for (double& within : nearness) within = 1 - (within - 1) / reached;
    return nearness;
}

double nearness_at(double d, double n, NearnessTransform transform, double attenuation) {
    using enum NearnessTransform;
    if (d == 0 && (transform == none || transform == multiplicative)) return 0;
    // Also spares the linear case a division by 0: with n = 1 the distances 0 and 1 both end here.
    if (d == 0 || d == n) return missing;
    switch (transform) {
        case multiplicative: return (n - 1) / d;
        case additive: return n - d;
        case linear: return 1 - (d - 1) / (n - 1);
        case exponential: return RealPower(attenuation, d);
        default: return d;
    }
}

}  // namespace

DistanceSummary summarize_distances(const timat& distances) {
    const int n = distances.nr();
    const std::vector<double> pairs_at = count_distances(distances.cells(), n);
    tifreq frequencies;
    double sum = 0, reciprocal_sum = 0;
    // Leaves out the diagonal and pairs without a path. Three nodes in a line have four distances
    // of 1 and two of 2: the average is 8 / 6, the compactness 5 / 6.
    for (int distance = 1; distance < n; ++distance) {
        if (pairs_at[distance] > 0) frequencies.addcase(distance, pairs_at[distance]);
        sum += pairs_at[distance] * distance;
        reciprocal_sum += pairs_at[distance] / distance;
    }
    // The 1.0 makes the product a double, as a large n would overflow an int. The total has to be
    // read before the frequencies are moved away.
    const double pairs = n * (n - 1.0), reachable = frequencies.gettotal();
    // Without pairs, or without a pair that has a path, there is nothing to average.
    return {std::move(frequencies), reachable > 0 ? sum / reachable : missing, reachable == pairs,
            pairs > 0 ? reciprocal_sum / pairs : missing};
}

tsmat transform_distances(const timat& distances, NearnessTransform transform, double attenuation) {
    const int n = distances.nr();
    std::vector<double> nearness;
    for (int distance = 0; distance <= n; ++distance)
        nearness.push_back(nearness_at(distance, n, transform, attenuation));

    tsmat result(n, n);
    for (int i = 1; i <= n; ++i) {
        if (transform == NearnessTransform::frequency_decay) nearness = frequency_decay(distances.row(i), n);
        for (int j = 1; j <= n; ++j) result(i, j) = static_cast<float>(nearness[distances(i, j)]);
    }
    return result;
}

}  // namespace kovalt

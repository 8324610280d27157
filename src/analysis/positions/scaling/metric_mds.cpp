/*
 * Prepares and runs a metric multidimensional scaling. The proximities are first turned into
 * dissimilarities, a start is then built from classical scaling or at random, and metric_mds
 * improves that start by minimizing its stress. Both kinds of start draw on the caller's
 * generator, so its state affects the result.
 */
#include "analysis/positions/scaling/metric_mds.h"

#include <algorithm>

#include "numeric/scaling/metric_scaling.h"

namespace kovalt {

void metric_mds_dissimilarities(tsmat& m, bool similarities) {
    float largest = 0, smallest = 0;
    // Tells whether a present cell has been seen: the first one sets both extremes, so the zeros
    // above count only when every cell is missing.
    bool any = false;
    for (const float cell : m.cells()) {
        if (is_missing(cell)) continue;
        largest = any ? std::max(largest, cell) : cell;
        smallest = any ? std::min(smallest, cell) : cell;
        any = true;
    }
    double range = double{largest} - smallest;
    // Cells that hardly differ would be divided by almost nothing. With a range of 1, a constant
    // matrix gives 0 throughout, or 1 for similarities.
    if (range < 1e-4) range = 1;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            float& cell = m(i, j);
            if (is_missing(cell)) {
                // A missing cell off the diagonal gets the middle of the scale, for similarities
                // and dissimilarities alike. A present diagonal cell is rescaled like any other.
                cell = i == j ? 0 : 0.5f;
            } else {
                // With cells from 2 to 10, a 4 has the share 0.25 and becomes 0.25 as a
                // dissimilarity, or 0.75 if it was a similarity.
                const double share = (cell - smallest) / range;
                cell = static_cast<float>(similarities ? 1 - share : share);
            }
        }
    }
}

tsmat classical_mds_start(const tsmat& dissimilarities, int p, SystemGenerator& generator) {
    const int n = dissimilarities.nr();
    tsmat coordinates(n, p);
    const ClassicalScaling classic = TorgersonScaling(dissimilarities);
    for (int i = 1; i <= n; ++i) {
        for (int l = 1; l <= p; ++l) {
            // Dimensions that classical scaling does not supply are drawn at random: with p = 3
            // and a count of 2, the third column comes from the generator.
            coordinates(i, l) = l <= classic.count && l <= classic.coordinates.nc()
                                    ? classic.coordinates(i, l)
                                    : static_cast<float>(generator.real());
        }
    }
    return coordinates;
}

tsmat random_mds_start(int n, int p, SystemGenerator& generator) {
    tsmat coordinates(n, p);
    for (float& cell : coordinates.cells()) cell = static_cast<float>(generator.real());
    return coordinates;
}

MetricMds metric_mds(const tsmat& dissimilarities, tsmat start) {
    MetricMds fit{.coordinates = std::move(start)};
    fit.initial_stress = fit.stress = ConfigurationStress(dissimilarities, fit.coordinates);
    // A start that already fits leaves nothing to minimize, so its coordinates are returned as
    // they came.
    if (fit.initial_stress > 1e-15) {
        const StressMinimum minimum = MinimizeStressPointwise(dissimilarities, fit.coordinates);
        fit.stress = minimum.stress;
        fit.passes = minimum.passes;
        fit.evaluations = minimum.evaluations;
    }
    return fit;
}

}  // namespace kovalt

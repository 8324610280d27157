/*
 * Places nodes on a line so that the distances between them match their ties. `trophic_start`
 * fills gaps in the data and derives first levels from the row sums, `fit_trophic_levels` refines
 * these by two simplex searches over `TrophicLevelFit`, and the remaining functions correlate the
 * levels with the data or predict ties from them. The start must come first, since the search
 * reads the filled matrix and divides by the root of the start's total.
 */
#include "numeric/scaling/trophic_levels.h"

#include <cmath>

#include "base/statistics.h"
#include "numeric/simplex.h"

namespace kovalt {
namespace {

template <class Visit>
void for_each_present_pair(const tsmat& data, bool include_diagonal, Visit&& visit) {
    for (int i = 1; i <= data.nr(); ++i) {
        const auto row = data.row(i);
        for (int j = 1; j <= data.nc(); ++j) {
            if ((i != j || include_diagonal) && !is_missing(row[j - 1])) visit(i, j, row[j - 1]);
        }
    }
}

}  // namespace

double TrophicLevelFit(const tsmat& data, const tevec& levels, bool include_diagonal) {
    double sum = 0;
    long long pairs = 0;
    for_each_present_pair(data, include_diagonal, [&](int i, int j, float x) {
        // Levels 3 and 1 with a cell of 2.5 leave a gap of -0.5 and add 0.25.
        const double gap = std::abs(levels[i] - levels[j]) - x;
        sum += gap * gap;
        ++pairs;
    });
    return pairs == 0 ? 999 : sum / double(pairs);
}

double TrophicLevelCorrelation(const tsmat& data, const tevec& levels, bool include_diagonal) {
    tcorr pairs;
    for_each_present_pair(data, include_diagonal,
                          [&](int i, int j, float x) { pairs.addcase(std::abs(levels[i] - levels[j]), x); });
    return pairs.calc().corr;
}

TrophicStart trophic_start(tsmat& x, bool include_diagonal, SystemGenerator& generator) {
    const int n = x.nr();
    TrophicStart start{.levels = tevec(n)};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j && !include_diagonal) continue;
            if (is_missing(x(i, j))) {
                // A filled cell is not visited again, so it enters no sum and uses no draw. If
                // both mirrors are missing, the pair stays missing.
                if (!is_missing(x(j, i))) x(i, j) = x(j, i);
                continue;
            }
            // The total takes magnitudes but the level keeps signs: cells 2 and -3 add 5 to the
            // total and -1, plus two draws, to the level.
            start.total += std::abs(x(i, j));
            start.levels[i] += x(i, j) + generator.real();
        }
    }
    return start;
}

tevec fit_trophic_levels(const tsmat& x, const TrophicStart& start, const TrophicOptions& options) {
    const int n = x.nr();
    const double total = std::sqrt(start.total);
    tevec levels = start.levels;
    for (double& level : levels) level /= total;

    const auto fit = [&](const tevec& point) { return TrophicLevelFit(x, point, options.include_diagonal); };
    const Minimum first = NelderMeadMinimize(
        fit, levels,
        {.step = total / n, .ftol = 0.0001, .itmax = options.iterations, .on_stop = OnStop::keep_what_is_done});
    // One STOP ends the refinement: the levels reached are those of the first run.
    const Minimum second = first.stopped
                               ? first
                               : NelderMeadMinimize(fit, first.point,
                                                    {.step = 2 * total / n,
                                                     .ftol = 1e-7,
                                                     .itmax = static_cast<std::int16_t>(2 * options.iterations),
                                                     .on_stop = OnStop::keep_what_is_done});
    levels = second.point;

    double squares = 0;
    for (const double level : levels) squares += level * level;
    // The order matters: magnitudes, then unit length, then centring. Levels (3, -4) become (3,
    // 4), (0.6, 0.8) and finally (-0.1, 0.1), which no longer have unit length. Taking magnitudes
    // after centring would fold the low levels onto the high ones.
    if (options.no_negatives) {
        for (double& level : levels) level = std::abs(level);
    }
    if (squares > 0) {
        for (double& level : levels) level /= std::sqrt(squares);
    }
    if (options.centred) {
        double mean = 0;
        for (const double level : levels) mean += level / n;
        for (double& level : levels) level -= mean;
    }
    return levels;
}

// `ties` must already have a row and a column for each level. Levels 0.6 and 0.2 predict 0.12 as a
// product, 0.4 as a difference and 0.16 as a squared difference.
void expected_trophic_ties(tsmat& ties, const tevec& levels, bool differences, bool squared) {
    const int n = levels.n();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double expected = differences ? levels[i] - levels[j] : levels[i] * levels[j];
            ties(i, j) = static_cast<float>(squared ? expected * expected : expected);
        }
    }
}

}  // namespace kovalt

#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Continuous trophic levels: a level for each node such that the distance between two levels reproduces the value of
// their tie. Pairs (i, i) count only when the diagonal is valid; a missing cell is no pair.

/// The mean squared gap between |level(i) - level(j)| and the cell; 999 without a pair. O(n^2).
[[nodiscard]] double TrophicLevelFit(const tsmat& data, const tevec& levels, bool include_diagonal);

/// The correlation r of |level(i) - level(j)| with the cells; missing when undefined. O(n^2).
[[nodiscard]] double TrophicLevelCorrelation(const tsmat& data, const tevec& levels, bool include_diagonal);

struct TrophicStart {
    /// Each node's sum over its present cells, each with a uniform draw added.
    tevec levels;
    /// The sum of the magnitudes of those cells; 0 when there is no pair.
    double total = 0;
};

/// The start of the search. A missing cell first takes its mirror's value, though not in these sums. One draw from
/// the generator for each present cell, row by row.
[[nodiscard]] TrophicStart trophic_start(tsmat& data, bool include_diagonal, SystemGenerator& generator);

struct TrophicOptions {
    bool include_diagonal = false;
    int iterations = 1000;
    /// Levels by their magnitudes.
    bool no_negatives = true;
    /// For negative data, levels with mean 0.
    bool centred = false;
};

/// From the start divided by the root of its total (which is above 0): a downhill-simplex search of TrophicLevelFit,
/// and a finer one from where it ends with twice the step and twice the iterations (at most 32767), then scaled to unit
/// length. STOP keeps the levels where they stand.
[[nodiscard]] tevec fit_trophic_levels(const tsmat& data, const TrophicStart& start, const TrophicOptions& options);

/// The ties the levels predict: their products, or with `differences` level(i) - level(j); squared when asked.
void expected_trophic_ties(tsmat& ties, const tevec& levels, bool differences, bool squared);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"

namespace kovalt {

// Continuous trophic levels: a level for each node such that the distance between two levels reproduces the value of
// their tie. Pairs (i, i) count only when the diagonal is valid; a missing cell is no pair.

/// The mean squared gap between |level(i) - level(j)| and the cell; 999 without a pair. O(n^2).
[[nodiscard]] double TrophicLevelFit(const tsmat& data, const tevec& levels, bool include_diagonal);

/// The correlation r of |level(i) - level(j)| with the cells; missing when undefined. O(n^2).
[[nodiscard]] double TrophicLevelCorrelation(const tsmat& data, const tevec& levels, bool include_diagonal);

}  // namespace kovalt

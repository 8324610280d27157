#pragma once

#include <span>

#include "core/matrix.h"

namespace kovalt {

/// Brings the row and column sums of a matrix of probabilities within 0.0001 of their targets by alternate row and
/// column scaling, with single-precision sums, and returns the number of scaling steps (at most 50). Each test looks
/// at the sums from which the last scaling of its margin started, so a stop at the column test leaves the rows on
/// target and any other stop the columns. Zero cells stay zero. O(cells) a step.
int FitMarginalsIpf(tsmat& m, std::span<const double> row_targets, std::span<const double> column_targets);

}  // namespace kovalt

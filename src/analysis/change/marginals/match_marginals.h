#pragma once

#include <span>

#include "core/matrix.h"

namespace kovalt {

/// Fits a matrix in place by iterative proportional fitting with double sums, columns first, until a margin's sums lie
/// within 0.0001 of their targets or `most_iterations` have run. Rows and columns whose sum is nearly 0 keep their
/// cells; missing cells are left out of the sums and stay missing. True if it converged. O(cells) an iteration.
bool ScaleToMarginals(tsmat& m, std::span<const double> row_targets, std::span<const double> column_targets,
                      int most_iterations);

}  // namespace kovalt

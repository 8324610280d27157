#pragma once

#include <span>

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"

namespace kovalt {

// Tables of a measure between every pair of rows of a matrix, the diagonal included: r by r and symmetric. Each pair
// reads its rows where they are. O(r^2 c).

[[nodiscard]] tsmat compare_rows(const tsmat& m, PairMeasure measure);

/// With a measure of profiles; with `leave_out_own`, the pair of rows i and j is compared without the positions i and
/// j, as where they meet the diagonal of a square matrix.
[[nodiscard]] tsmat compare_rows(const tsmat& m, ProfileMeasure measure, bool leave_out_own);

/// Matrices of one shape as the rows of one table, each holding a matrix's cells row by row, its diagonal left out
/// unless `with_diagonal`. O(cells).
[[nodiscard]] tsmat stack_matrices(std::span<const tsmat> matrices, bool with_diagonal);

}  // namespace kovalt

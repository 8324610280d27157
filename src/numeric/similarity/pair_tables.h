#pragma once

#include <functional>
#include <span>

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"

namespace kovalt {

/// A measure of two rows of single cells between every pair of rows of a matrix, the diagonal included: r by r and
/// symmetric. Each pair reads its rows where they are. O(r^2 c). `before_row(i)`, if given, is called as row i begins,
/// for a command that shows how far it has come.
[[nodiscard]] tsmat compare_rows(const tsmat& m, PairMeasure measure,
                                 const std::function<void(int)>& before_row = nullptr);

/// Matrices of one shape as the rows of one table, each holding a matrix's cells row by row, its diagonal left out
/// unless `with_diagonal`. O(cells).
[[nodiscard]] tsmat stack_matrices(std::span<const tsmat> matrices, bool with_diagonal);

}  // namespace kovalt

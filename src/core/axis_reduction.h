#pragma once

#include "base/values.h"
#include "core/matrix3.h"

namespace kovalt {

// Summaries of the cells of a stack of matrices along some of its axes: a sum, mean, extreme or spread for each
// element of the axes that are kept. Missing cells never take part.

enum class Reduction { sum, average, minimum, maximum, stddev, variance, sum_of_squares };

/// The axes that stay; the others are summarised over.
enum class KeptAxes { none, rows, columns, matrices, rows_and_columns, rows_and_matrices, columns_and_matrices };

/// An entry without a valid cell: 0 for a sum or a sum of squares, else missing. The standard deviation and the
/// variance are those of the population, 0 for a single cell.
///
/// The result has a row for each element of the first kept axis and a column for each of the second (one column when
/// one axis is kept, one cell when none is). With the diagonal excluded, cells (i, i) of a square matrix are left
/// out, and when rows and columns are both kept, result cells (i, i) are not computed and hold 0. Sums and means over
/// the matrices of a cell run in single precision, those along a row or column in double. Cost: one visit of each
/// cell.
[[nodiscard]] tdmat reduce(const tsmat3& stack, KeptAxes kept, Reduction reduction, Diagonal diagonal);
/// The same for one matrix, whose matrices axis has one element.
[[nodiscard]] tdmat reduce(const tsmat& m, KeptAxes kept, Reduction reduction, Diagonal diagonal);

}  // namespace kovalt

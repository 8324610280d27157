#pragma once

#include "core/matrix.h"

namespace kovalt {

/// The table of a square dataset's diagonals: a row for each node and a column for each matrix, labelled by the
/// dataset's row and matrix labels.
[[nodiscard]] tsmat diagonal_table(const tmat& header);
/// Column k of the table gets the diagonal of m.
void put_diagonal(tsmat& table, int k, const tsmat& m);

}  // namespace kovalt

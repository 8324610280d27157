#pragma once

#include <string_view>

#include "core/matrix.h"
#include "table/workbook.h"

namespace kovalt {

/// How a matrix lies on a worksheet of its own.
enum class SheetLayout {
    /// Each cell (i, j) that is not missing at row i and column j from A1; no labels.
    cells,
    /// The matrix label in A1, the column labels along the first row and the row labels down the first column, and
    /// each value rounded to 6 decimals; a missing value is an empty cell.
    labelled,
};

/// The worksheet of one matrix, named `label`. Cost: linear in the cells.
Worksheet matrix_sheet(const tsmat& m, std::string_view label, SheetLayout layout);

}  // namespace kovalt

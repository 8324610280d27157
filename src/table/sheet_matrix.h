#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "table/workbook.h"

namespace kovalt {

enum class SheetMatrixName { none, top_left_cell, sheet_name };

/// How a matrix lies on a worksheet: a row of column labels above it and a column of row labels before it, each
/// optional, and at most so many rows and columns.
struct SheetMatrixLayout {
    bool label_row = true;
    bool label_column = true;
    SheetMatrixName naming = SheetMatrixName::sheet_name;
    int most_rows = INT_MAX;
    int most_columns = INT_MAX;
};

/// A sheet's number as a single-precision cell: the single nearest to it, the largest single included, or the missing
/// value for an infinity, a NaN, or a number so large that it would round to an infinity.
float sheet_single(double x);

/// The matrix label that a sheet gives: the text of A1, or its name; nothing for SheetMatrixName::none.
std::optional<std::string> sheet_matrix_label(const Worksheet& sheet, SheetMatrixName naming);

/// The matrix of a worksheet from A1 to its last used row and column, less its label row and column, which are row 1
/// and column A wherever the used range starts. An empty or text cell, and one holding an error value, is the missing
/// value; a Boolean is 1 or 0; a number that sheet_single cannot hold is missing too. `name` is left as it is when the
/// layout names nothing. Cost: linear in the cells.
tsmat ReadExcelSheetMatrix(const Worksheet& sheet, const SheetMatrixLayout& layout, std::string& name);

/// Throws the Error that one dataset cannot hold sheets of m's size after those of first's.
void require_same_sheet_size(const tmat& first, const tmat& m);

/// The names of a workbook's sheets, in order, read without their cells.
std::vector<std::string> ListWorkbookSheets(std::string_view path);
/// Sheet k (from 1) of a workbook file. A run that reads several sheets reads the Workbook once instead.
tsmat ReadWorkbookSheetMatrix(std::string_view path, int k, const SheetMatrixLayout& layout, std::string& name);

}  // namespace kovalt

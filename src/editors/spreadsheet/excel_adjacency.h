#pragma once

#include "core/matrix3.h"
#include "table/workbook.h"

namespace kovalt {

/// A workbook as one matrix a worksheet, with a row of column labels above the data when `column_labels` and a column
/// of row labels before them when `row_labels`. The first worksheet's used range sets the size and gives the labels;
/// the matrices end at the first worksheet that leaves no data row or column. A cell holding a number (or a Boolean)
/// gives it, an empty cell 0, and a text, an error value or a number that no single holds (sheet_single) the missing
/// value; cells beyond a smaller worksheet are empty. Each matrix is labelled with its worksheet's name. Refuses an
/// absurd size before allocating.
tsmat3 read_adjacency_workbook(const Workbook& book, bool row_labels, bool column_labels);

}  // namespace kovalt

#pragma once

#include <string>
#include <string_view>

#include "base/datatype.h"
#include "core/matrix.h"
#include "core/matrix3.h"
#include "dataset/kept_cells.h"
#include "table/string_table.h"

namespace kovalt {

// A table's ways in and out: clipboard texts, text files, matrices, datasets and workbooks. Loads empty the whole
// table first, hidden cells included, so nothing of an earlier file enters the next one. Cost: linear in the cells.

/// The selection: its cells joined by tabs, its rows by a lone carriage return, nothing after the last.
std::string CopyGridSelectionToClipboard(const tstringdb& table);
/// Every row from 0, each cell followed by a tab and each row by CR LF.
std::string copyalltoclipboard(const tstringdb& table);
/// Writes the text's lines and tab-separated fields from the current cell on. The table only grows, keeps the cells
/// outside the block, and has at least one row below and one column right of it afterwards.
void PasteClipboardIntoGrid(tstringdb& table, std::string_view text);
/// The same, but the table takes the counts the text needs from the current cell: a paste at (0, 0) leaves exactly
/// the text's lines, and columns as many as its widest line has fields.
void PasteClipboardReshapingGrid(tstringdb& table, std::string_view text);

/// Every cell in double quotes and followed by a tab, row 0 first, lines ending CR LF, UTF-8.
std::string WriteGridToStream(const tstringdb& table);
/// Replaces the file as a whole.
void SaveToText(const tstringdb& table, std::string_view path);
/// Lines with no field take no row; the widest line decides the columns. Empty delimiters are " ,". With
/// `quoted_breaks`, as in comma files, a line break within a quoted field belongs to the field, and its row goes on
/// in the next line.
void loadfromtext(tstringdb& table, std::string_view path, std::string_view delims, bool quoted_breaks = false);
/// Fields separated by commas, quoted ones across line breaks.
void loadfromcsv(tstringdb& table, std::string_view path);
/// Comma text, each line from column 0; the row count becomes the count of lines, the column count stays, and
/// fields beyond it are dropped; an empty field is kept as one blank.
void LoadGridFromCommaText(tstringdb& table, std::string_view path);

/// Row labels from column 0, column labels from row 0, cells from (1, 1) on in single precision. A cell that holds
/// no number (empty, a missing-value text, a word) is the missing value.
void GridToMatrix(const tstringdb& table, tsmat& m);
/// A one-matrix dataset of GridToMatrix.
void SaveToKOVALT(const tstringdb& table, std::string_view name);
/// Matrix `mat` (from 1) of a dataset, with its labels, and its matrix label in the corner; cells wider than singles
/// keep every digit. Returns the dataset's cell type and title, which a save over it keeps.
KeptDataset loadfromkovalt(tstringdb& table, std::string_view name, int mat);
/// Matrix k of m with its cell (1, 1) at column c + 1, row r + 1, and its column labels in row 0 when r is 0 and its
/// row labels in column 0 when c is 0. The table grows as needed; a missing cell is empty.
void copyfromtmat(tstringdb& table, const tsmat3& m, int k, int c, int r);
void copyfromtmat(tstringdb& table, const tsmat& m, int c, int r);

/// The whole table into the one sheet of a new workbook, saved as path with ".xlsx" in place of its extension. A
/// text that is exactly a number's own text ("12", "0.1", not "007" or "1.50") goes in as that number.
void SaveGridToWorkbook(const tstringdb& table, std::string_view path);
/// Opens the whole table for the user in the desktop's spreadsheet program, as a new workbook in the scratch folder
/// whose one sheet is named sheetname (less the characters no sheet name may hold), and returns at once with the
/// workbook's path. The user hears of it when no program could open the workbook.
std::string transferToExcel(const tstringdb& table, std::string_view sheetname);
/// Sheet number `sheet` (from 1) from A1 to its last used row and column, or to maxnr + 1 rows and maxnc + 1
/// columns where they are not 0. A cell that holds an error value stops the reading with a message; the rows read
/// so far stay.
void loadfromexcel(tstringdb& table, std::string_view path, int sheet, int maxnr = 0, int maxnc = 0);

}  // namespace kovalt

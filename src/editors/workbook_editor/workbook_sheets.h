#pragma once

#include <string>
#include <string_view>

#include "table/sheet_stack.h"

namespace kovalt {

/// A new workbook: one empty worksheet "Sheet1".
void new_workbook(SheetStack& sheets);
/// One worksheet a matrix of the dataset, named by its label: numbers held, missing cells empty, A1 empty. The
/// sheets change only once the whole dataset has been read.
void open_dataset_sheets(SheetStack& sheets, std::string_view name);
/// Every worksheet of a workbook file, A1 at (1, 1), in place of the sheets once the whole file is read. A worksheet
/// whose used cells reach further than a dataset may is refused with the size Error of an import.
void open_workbook_sheets(SheetStack& sheets, std::string_view path);
/// The name under which a workbook chosen as `path` is written: one ending ".xls" in the newer form as ".xlsx".
std::string workbook_written_as(std::string_view path);
/// The worksheets as a workbook file, `workbook_written_as` the path. Returns the name written.
std::string save_workbook_sheets(const SheetStack& sheets, std::string_view path);

/// A worksheet as a matrix from A1 to its last used row and column, less its label row and column, named as the
/// worksheet, read as Import Matrices reads a sheet: what a workbook gave a cell counts as it did there (a text,
/// whatever it looks like, and an error value are missing, a Boolean is 1 or 0), and a cell typed or filled from a
/// dataset is its number however written, an empty one or a word missing.
tsmat worksheet_matrix(const SheetPage& page);
/// Every worksheet as one matrix of one dataset, labelled by the worksheet. Worksheets of different sizes are refused
/// with the size Error before anything is written.
void save_sheets_as_dataset(const SheetStack& sheets, std::string_view name);
/// One worksheet as a dataset of one matrix.
void save_sheet_as_dataset(const SheetPage& page, std::string_view name);

}  // namespace kovalt

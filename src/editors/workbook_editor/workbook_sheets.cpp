/*
 * Moves worksheets between the editor's stack of tables and two kinds of file, datasets and
 * workbooks. Opening builds a second stack and moves it over the caller's as its last step, so an
 * exception on the way leaves the old sheets alone. In a table, row 0 and column 0 lie outside the
 * worksheet and A1 is at (1, 1). Saving as a dataset passes through worksheet_matrix, which turns
 * a page into a matrix by way of a Worksheet.
 */
#include "editors/workbook_editor/workbook_sheets.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "base/values.h"
#include "core/tie_accumulator.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "table/sheet_matrix.h"

namespace kovalt {

void new_workbook(SheetStack& sheets) {
    sheets.clear();
    // The sizes include row 0 and column 0 of the table, which leaves 30 rows and 26 columns for
    // cells.
    sheets.add("Sheet1", 31, 27);
}

void open_dataset_sheets(SheetStack& sheets, std::string_view name) {
    tsmatds m = open_dataset(name);
    SheetStack loaded{sheets.layout};
    for (const int k : m.matrices()) {
        // Two more each way: one for row or column 0, one for the labels. A matrix of 3 by 4 gets
        // a table of 5 by 6, its first cell at (2, 2).
        SheetPage& page = loaded.add(m.mdvn.labelget(k), m.nr() + 2, m.nc() + 2);
        fill_sheet(page.table, worksheet_layout, m.take_matrix(), {.number_missing_labels = false});
    }
    loaded.set_active(0);
    sheets = std::move(loaded);
}

void open_workbook_sheets(SheetStack& sheets, std::string_view path) {
    const Workbook book = Workbook::read(path);
    // Every cell from A1 to the last used one is shown, so one stray cell far out would ask for billions of them.
    for (const Worksheet& sheet : book.sheets) require_importable(sheet.rows(), sheet.columns());
    SheetStack loaded{sheets.layout};
    for (const Worksheet& sheet : book.sheets) {
        SheetPage& page = loaded.add(sheet.name, sheet.rows() + 1, sheet.columns() + 1);
        worksheet_to_table(sheet, page.table, 1, 1);
    }
    // A workbook without worksheets gives the empty "Sheet1", so that there is a page 0 to make
    // active.
    if (loaded.empty()) new_workbook(loaded);
    loaded.set_active(0);
    sheets = std::move(loaded);
}

std::string save_workbook_sheets(const SheetStack& sheets, std::string_view path) {
    Workbook book;
    for (int k = 0; k < sheets.count(); ++k) {
        book.sheets.push_back(
            table_to_worksheet(sheets.page(k).table, 1, 1, sheets.page(k).caption, SheetCells::as_read));
    }
    const std::string name = workbook_written_as(path);
    book.write(name);
    return name;
}

std::string workbook_written_as(std::string_view path) {
    // The extension is compared in lower case: "Data.XLS" becomes "Data.xlsx", while "data.csv"
    // stays as it is.
    return LowerCaseStr(extension_of(path)) == ".xls" ? without_extension(path) + ".xlsx" : std::string(path);
}

tsmat worksheet_matrix(const SheetPage& page) {
    Worksheet sheet = table_to_worksheet(page.table, 1, 1, page.caption, SheetCells::as_read);
    sheet.trim();
    // A number held is taken as it is; one typed into a data cell counts however it is written (" 3.5 ", "1e3"), as
    // the spreadsheet program takes what is typed. What a workbook gave stays what it was.
    std::vector<std::pair<int, int>> typed;
    // The cells are gathered first and changed afterwards, so that the worksheet is not altered
    // while it is being walked. Row 0 and column 0 hold labels and are passed over.
    sheet.for_each_value([&](int row, int column) {
        if (row > 0 && column > 0 && page.table.read_kind(column + 1, row + 1) == SheetValue::empty) {
            typed.emplace_back(row, column);
        }
    });
    for (const auto& [row, column] : typed) {
        // The table takes column before row, each one higher than in the worksheet: worksheet cell
        // (1, 2) is read at column 3, row 2. A text that gives no number is left for the reader
        // below.
        const double x = sheet_value(page.table, column + 1, row + 1, {.large_is_missing = false});
        if (!is_missing(x)) sheet.set_number(row, column, x);
    }
    std::string name;
    tsmat m = ReadExcelSheetMatrix(sheet, {.naming = SheetMatrixName::sheet_name}, name);
    m.mdvn = tstrvec(std::vector<std::string>{name});
    return m;
}

void save_sheets_as_dataset(const SheetStack& sheets, std::string_view name) {
    std::vector<tsmat> matrices;
    for (int k = 0; k < sheets.count(); ++k) {
        matrices.push_back(worksheet_matrix(sheets.page(k)));
        // Every page is converted and compared with the first before the writer exists, so a
        // difference in size leaves no dataset half written.
        require_same_sheet_size(matrices.front(), matrices.back());
    }
    if (matrices.empty()) return;
    DatasetWriter writer(name);
    // The description borrows the shape of the last matrix, then gets the labels of all and their
    // number as its third dimension.
    tsmat description = matrices.back();
    description.mdvn = tstrvec();
    for (const tsmat& m : matrices) {
        writer.append(m);
        description.mdvn.append(m.mdvn[1]);
    }
    description.setdim(description.nr(), description.nc(), int(matrices.size()));
    writer.finish(description);
}

void save_sheet_as_dataset(const SheetPage& page, std::string_view name) { save_dataset(name, worksheet_matrix(page)); }

}  // namespace kovalt

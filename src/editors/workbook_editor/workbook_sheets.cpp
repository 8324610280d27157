#include "editors/workbook_editor/workbook_sheets.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "core/tie_accumulator.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "table/sheet_matrix.h"

namespace kovalt {

void new_workbook(SheetStack& sheets) {
    sheets.clear();
    sheets.add("Sheet1", 31, 27);
}

void open_dataset_sheets(SheetStack& sheets, std::string_view name) {
    tsmatds m = open_dataset(name);
    SheetStack loaded{sheets.layout};
    for (const int k : m.matrices()) {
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
    if (loaded.empty()) new_workbook(loaded);
    loaded.set_active(0);
    sheets = std::move(loaded);
}

std::string save_workbook_sheets(const SheetStack& sheets, std::string_view path) {
    Workbook book;
    for (int k = 0; k < sheets.count(); ++k) {
        book.sheets.push_back(table_to_worksheet(sheets.page(k).table, 1, 1, sheets.page(k).caption));
    }
    const std::string name = workbook_written_as(path);
    book.write(name);
    return name;
}

std::string workbook_written_as(std::string_view path) {
    return LowerCaseStr(extension_of(path)) == ".xls" ? without_extension(path) + ".xlsx" : std::string(path);
}

tsmat worksheet_matrix(const SheetPage& page) {
    // From A1 to the last used row and column, less the label row and column.
    const UsedCells used = used_cells(page.table, 1);
    const int nr = std::max(used.last_row - 1, 0), nc = std::max(used.last_column - 1, 0);
    try {
        require_importable(nr, nc);
    } catch (const Error&) {
        throw Error(fmt::format("Unable to load {} by {} matrix.", nr, nc));
    }
    tsmat m = read_sheet(page.table, worksheet_layout, nr, nc, {.large_is_missing = false});
    m.rdvn = read_row_labels(page.table, worksheet_layout, nr, SheetLabels::all);
    m.cdvn = read_column_labels(page.table, worksheet_layout, nc, SheetLabels::all);
    m.mdvn = tstrvec(std::vector<std::string>{page.caption});
    return m;
}

void save_sheets_as_dataset(const SheetStack& sheets, std::string_view name) {
    std::vector<tsmat> matrices;
    for (int k = 0; k < sheets.count(); ++k) {
        matrices.push_back(worksheet_matrix(sheets.page(k)));
        require_same_sheet_size(matrices.front(), matrices.back());
    }
    if (matrices.empty()) return;
    DatasetWriter writer(name);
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

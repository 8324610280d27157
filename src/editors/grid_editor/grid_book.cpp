/*
 * Holds the sheets of the matrix editor and moves them to and from datasets, workbooks and CSV
 * text. A sheet keeps two rows and two columns before its matrix, for running numbers and labels,
 * so matrix cell (1, 1) lies at grid cell (2, 2) and a matrix size is the grid size less 2.
 * loadkovalt and loadexcel replace the sheets, while loadcsv adds one. loadkovalt also stores the
 * cell type and title in kept_, by which saveallkovalt decides how the cells are read and written;
 * loadexcel resets it.
 */
#include "editors/grid_editor/grid_book.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/strings.h"
#include "base/text_file.h"
#include "core/tie_accumulator.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_names.h"
#include "table/table_exchange.h"
#include "table/workbook.h"

namespace kovalt {
namespace {

// Grid counts, with the two leading rows and columns included: getdimensions gives 10 by 10 for
// such a sheet.
constexpr int new_sheet_rows = 12, new_sheet_columns = 12;

/// The separator that the first line of a CSV file uses most: comma, semicolon or tab.
std::string csv_delimiter(std::string_view path) {
    TextReader reader(path);
    const std::string line(reader.next_line().value_or(""));
    std::string best = ",";
    // The comma wins a draw, because only a larger count replaces it. The line "a;b;1,5" has two
    // semicolons and one comma, so the semicolon is chosen; a file without a first line gives the
    // comma.
    std::size_t most = std::ranges::count(line, ',');
    for (const char other : {';', '\t'}) {
        if (const std::size_t n = std::ranges::count(line, other); n > most) most = n, best = std::string(1, other);
    }
    return best;
}

/// Every cell of the table from `from` on moved right and down by one.
void shift_into(const tstringdb& source, tstringdb& target) {
    target.setrowcount(source.rowcount() + 1);
    target.setcolcount(source.colcount() + 1);
    for (int c = 0; c < source.colcount(); ++c) {
        for (int r = 0; r < source.rowcount(); ++r) {
            // The source's cell (0, 0) lands at (1, 1), which leaves row 0 and column 0 free for
            // autonumber. Empty cells are passed over, not cleared, so the target has to start out
            // blank.
            if (!source.isempty(c, r)) target.setvalue(c + 1, r + 1, source.getvalue(c, r));
        }
    }
}

std::string csv_field(const std::string& text) {
    // Only a comma, a quote or a line break calls for quoting. Quotes inside are then doubled: a"b
    // becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

float as_single(double x) { return static_cast<float>(x); }

}  // namespace

exttype GetExtType(std::string_view extension) {
    static const std::array<std::pair<std::string_view, exttype>, 8> table = {{
        {".##h", exttype::kov},
        {".##d", exttype::kov},
        {".xls", exttype::xls},
        {".xlsx", exttype::xls},
        {".csv", exttype::csv},
        {".txt", exttype::txt},
        {".dl", exttype::dl},
        {".vna", exttype::vna},
    }};
    // A path without an extension is taken for a dataset. Case does not matter: .XLSX is found as
    // .xlsx.
    const std::string wanted = extension.empty() ? std::string(".##h") : LowerCaseStr(extension);
    for (const auto& [known, kind] : table) {
        if (wanted == known) return kind;
    }
    throw Error(fmt::format("Unknown kind of file: {}", extension));
}

void GridRowLabels(tstrvec& labels, const tstringdb& grid) {
    // The two leading rows hold no matrix row, so a grid of 14 rows is asked for 12 labels.
    labels = read_row_labels(grid, GridBook::layout, grid.rowcount() - 2, SheetLabels::all);
}

void GridColumnLabels(tstrvec& labels, const tstringdb& grid) {
    labels = read_column_labels(grid, GridBook::layout, grid.colcount() - 2, SheetLabels::all);
}

void GridCellsToDataset(tsmat& m, const tstringdb& grid, int firstrow, int firstcol, int lastrow, int lastcol) {
    if (lastrow == -1) lastrow = grid.rowcount() - 1;
    if (lastcol == -1) lastcol = grid.colcount() - 1;
    // m keeps its size, and only the part that both sides have is filled, from m's upper left
    // corner; its other cells stay as they were. With 5 rows in m and grid rows 2 to 4, nr is
    // min(5, 3) = 3.
    const int nr = std::min(m.nr(), lastrow - firstrow + 1), nc = std::min(m.nc(), lastcol - firstcol + 1);
    if (nr < 1 || nc < 1) return;
    const tsmat cells = read_sheet(grid, {.first_row = firstrow, .first_column = firstcol}, nr, nc, {});
    for (int i = 1; i <= nr; ++i) std::ranges::copy(cells.row(i), m.row(i).begin());
}

void GridToDataset(tsmat& m, const tstringdb& grid, int rowoffset, int coloffset) {
    const SheetLayout layout{
        .label_row = rowoffset, .label_column = coloffset, .first_row = rowoffset + 1, .first_column = coloffset + 1};
    // The label row and what lies above it are taken off: 14 rows with an offset of 1 leave 12. A
    // grid too small for any cell gives 0 rather than a negative size.
    const int nr = std::max(grid.rowcount() - rowoffset - 1, 0), nc = std::max(grid.colcount() - coloffset - 1, 0);
    m = read_sheet(grid, layout, nr, nc, {});
    // The labels come after the cells, because the assignment above replaces the whole matrix.
    m.rdvn = read_row_labels(grid, layout, nr, SheetLabels::all);
    m.cdvn = read_column_labels(grid, layout, nc, SheetLabels::all);
}

void DatasetToGrid(tstringdb& grid, const tsmat& m) {
    grid.clear_all();
    grid.setrowcount(m.nr() + 2);
    grid.setcolcount(m.nc() + 2);
    fill_sheet(grid, GridBook::layout, m, {.number_missing_labels = false});
}

GridBook::GridBook() {
    for (int k = 1; k <= 3; ++k) stack_.add(fmt::format("Sheet {}", k), new_sheet_rows, new_sheet_columns);
    stack_.set_active(0);
}

void GridBook::loadfile(std::string_view path) {
    switch (GetExtType(extension_of(path))) {
        case exttype::kov: return loadkovalt(path);
        case exttype::xls: return loadexcel(path);
        case exttype::csv: return loadcsv(path);
        case exttype::txt:
        case exttype::dl:
        case exttype::vna: return;
    }
}

void GridBook::loadkovalt(std::string_view name) {
    // All matrices are read before the stack is cleared, so an error while reading leaves the old
    // sheets in place. The cell type decides which of the two lists is filled, and the other stays
    // empty: doubles for types wider than a single, singles otherwise.
    tdmatds m = open_dataset<tdmatds>(name);
    const datatype dt = m.ds.infile().dt();
    const bool wide = wider_than_single(dt);
    std::vector<std::pair<std::string, tdmat>> wide_matrices;
    std::vector<std::pair<std::string, tsmat>> matrices;
    for (const int k : m.matrices()) {
        if (wide) {
            wide_matrices.emplace_back(m.mdvn.labelget(k), m.take_matrix());
        } else {
            matrices.emplace_back(m.mdvn.labelget(k), as_singles(m));
        }
    }
    stack_.clear();
    const auto add = [&](std::string& caption, auto& matrix) {
        // The sizes are taken here, before the matrix is moved into fill_sheet. autonumber works
        // on the active sheet, so it is called for each sheet as it is added, not once after the
        // loops.
        SheetPage& page = stack_.add(caption, matrix.nr() + 2, matrix.nc() + 2);
        fill_sheet(page.table, layout, std::move(matrix), {.number_missing_labels = false});
        autonumber();
    };
    for (auto& [caption, matrix] : wide_matrices) add(caption, matrix);
    for (auto& [caption, matrix] : matrices) add(caption, matrix);
    if (!stack_.empty()) stack_.set_active(0);
    kept_ = {dt, m.title};
}

void GridBook::loadexcel(std::string_view path) {
    const Workbook book = Workbook::read(path);
    // All sheets are checked before the old ones are dropped. The extra row and column are the
    // ones left free for numbering when the cells are placed from (1, 1) on.
    for (const Worksheet& sheet : book.sheets) require_importable(sheet.rows() + 1, sheet.columns() + 1);
    stack_.clear();
    // The type and title of a dataset loaded earlier do not describe the workbook. With no type
    // kept, saveallkovalt reads the cells through read_sheet.
    kept_ = {};
    for (const Worksheet& sheet : book.sheets) {
        SheetPage& page = stack_.add(sheet.name, 1, 1);
        worksheet_to_table(sheet, page.table, 1, 1);
    }
    if (!stack_.empty()) stack_.set_active(0);
}

void GridBook::loadcsv(std::string_view path) {
    tstringdb read;
    // The text is read into a table of its own first, so a failure adds no sheet. The sheets
    // already there and kept_ stay, unlike in the other two loads.
    loadfromtext(read, path, csv_delimiter(path), true);
    SheetPage& page = stack_.add(BaseFileName(path), 2, 2);
    shift_into(read, page.table);
    autonumber();
}

void GridBook::require_sheets() const {
    if (stack_.empty()) throw Error("The Matrix Editor has no sheets, so nothing was saved.");
}

void GridBook::saveallkovalt(std::string_view name) const {
    require_sheets();
    // The numbering counts, so that a loaded matrix keeps its missing last rows and columns.
    UsedCells used;
    for (int k = 0; k < stack_.count(); ++k) {
        const UsedCells sheet = used_cells(stack_.page(k).table, 0);
        // The dataset has one size for all its matrices, so the furthest row and the furthest
        // column are taken separately and may come from different sheets.
        used = {std::max(used.last_row, sheet.last_row), std::max(used.last_column, sheet.last_column)};
    }
    // Positions count from 0 and the matrix starts at 2, so a last used row of 11 gives 10 matrix
    // rows.
    const int nr = used.last_row - 1, nc = used.last_column - 1;
    if (nr < 1 || nc < 1) throw Error("The sheets hold no data, so nothing was saved.");
    require_importable(nr, nc, stack_.count());
    tsmat labels(0, 0);
    labels.rdvn = tstrvec(nr), labels.cdvn = tstrvec(nc);
    // Goes from the last sheet to the first, so that earlier sheets overwrite later ones: the
    // label of the first sheet counts, and a label it leaves blank is taken from the next sheet
    // that has one.
    for (int k = stack_.count() - 1; k >= 0; --k) {
        const tstringdb& table = stack_.page(k).table;
        for (int i = 1; i <= nr; ++i) {
            if (const std::string text = table.getvalue(layout.label_column, i + 1); !text.empty())
                labels.rdvn[i] = text;
        }
        for (int j = 1; j <= nc; ++j) {
            if (const std::string text = table.getvalue(j + 1, layout.label_row); !text.empty()) labels.cdvn[j] = text;
        }
    }
    // After a dataset was loaded, every digit of its cells, in a type that holds them all, under its title.
    const auto cells = [&](int k) { return read_sheet_exactly(stack_.page(k).table, layout, nr, nc, {}); };
    CellTypeChoice choice;
    // The writer takes one cell type when it is made, so all sheets are looked through before
    // that, and the cells are read again for writing. Without a kept type the loop does not run.
    for (int k = 0; k < stack_.count() && kept_.type != datatype::nodt; ++k) choice.see(cells(k));
    DatasetWriter writer(name, kept_.type == datatype::nodt ? datatype::nodt : choice.chosen(kept_.type));
    for (int k = 0; k < stack_.count(); ++k) {
        const auto add = [&](auto m) {
            // The shared labels and the title are put on the first matrix only; `m` is a copy of
            // its own, so setting them touches no sheet.
            if (k == 0) m.rdvn = labels.rdvn, m.cdvn = labels.cdvn, m.title = kept_.title;
            writer.append(m, stack_.page(k).caption);
        };
        kept_.type == datatype::nodt ? add(read_sheet(stack_.page(k).table, layout, nr, nc, {})) : add(cells(k));
    }
    writer.finish();
}

std::string GridBook::saveexcel(std::string_view path) const {
    require_sheets();
    Workbook book;
    // Starts at (1, 1), so the numbering in row 0 and column 0 stays out of the workbook;
    // loadexcel places the cells at the same offset.
    for (int k = 0; k < stack_.count(); ++k)
        book.sheets.push_back(table_to_worksheet(stack_.page(k).table, 1, 1, stack_.page(k).caption));
    std::string written(path);
    // A path net.xls is written as net.xlsx. The returned name is the one really used, so a caller
    // that shows or reopens the file needs it instead of `path`.
    if (LowerCaseStr(extension_of(path)) == ".xls") written += "x";
    book.write(written);
    return written;
}

void GridBook::savetext(std::string_view path) const {
    require_sheets();
    const tstringdb& table = stack_.page(stack_.active()).table;
    TextWriter out(path, {.encoding = Encoding::utf8, .byte_order_mark = true});
    // Writes the active sheet from (0, 0), so the numbering and labels are included. The separator
    // is a comma, whatever the sheet was loaded with, which is what csv_field's quoting relies on.
    for (int r = 0; r < table.rowcount(); ++r) {
        std::string line;
        for (int c = 0; c < table.colcount(); ++c) line += (c > 0 ? "," : "") + csv_field(table.getvalue(c, r));
        out.put(line);
    }
    out.close();
}

GridBook::Dimensions GridBook::getdimensions() const {
    if (stack_.empty()) return {};
    const tstringdb& table = stack_.page(stack_.active()).table;
    return {table.rowcount() - 2, table.colcount() - 2, stack_.count()};
}

// Gives all sheets one matrix size, and adds or removes sheets at the end of the stack. A book
// that already holds more than most_sheets may keep or lower its number; only growth beyond the
// limit is refused.
void GridBook::setdimensions(int rows, int columns, int sheets) {
    // Checked before any sheet changes.
    if (sheets > most_sheets && sheets > stack_.count())
        throw Error(fmt::format("The Matrix Editor makes at most {} sheets, so the sheets were left as they were.",
                                most_sheets));
    // Widened to 64 bits before the addition, so that a count near the top of int does not
    // overflow when 2 is added.
    tstringdb::require_count(std::int64_t{rows} + 2, true);
    tstringdb::require_count(std::int64_t{columns} + 2, false);
    const int active = stack_.active();
    for (int k = 0; k < stack_.count(); ++k) {
        stack_.page(k).table.setrowcount(rows + 2);
        stack_.page(k).table.setcolcount(columns + 2);
    }
    while (stack_.count() > std::max(sheets, 0)) stack_.remove(stack_.count() - 1);
    while (stack_.count() < sheets) {
        SheetPage& page = stack_.add(std::to_string(stack_.count() + 1));
        page.table.setrowcount(rows + 2);
        page.table.setcolcount(columns + 2);
    }
    // Goes back to the sheet that was active before, or to the last one if that is gone: index 4
    // with 2 sheets left becomes 1. With no sheets left there is none to activate.
    if (!stack_.empty()) stack_.set_active(std::clamp(active, 0, stack_.count() - 1));
}

void GridBook::autonumber() {
    if (stack_.empty()) return;
    tstringdb& table = stack_.page(stack_.active()).table;
    // Row 2 is matrix row 1 and gets the number 1. What column 0 held from there down is
    // overwritten, while rows 0 and 1 are left alone; the columns below go the same way.
    if (table.rowcount() >= 3) {
        for (int r = 2; r < table.rowcount(); ++r) table.setvalue(0, r, std::to_string(r - 1));
    }
    if (table.colcount() >= 3) {
        for (int c = 2; c < table.colcount(); ++c) table.setvalue(c, 0, std::to_string(c - 1));
    }
}

void GridBook::fillvalues(const FillRequest& request) {
    if (stack_.empty()) return;
    // The cells are compared as singles, so the value to replace is cut to a single as well: 0.1
    // as a double would not equal a cell's 0.1 as a float.
    const float fill = as_single(request.fill_value), replaced = as_single(request.replace_value);
    const bool empties = is_missing(fill);
    const auto fill_page = [&](tstringdb& table) {
        for (int j = request.from_column; j <= request.to_column; ++j) {
            for (int i = request.from_row; i <= request.to_row; ++i) {
                const int c = j + 1, r = i + 1;
                // The request counts matrix rows and columns from 1, so 1 becomes grid position 2.
                // A range that starts at 0 or below would reach the rows and columns before the
                // data, and those cells are skipped.
                if (c < layout.first_column || r < layout.first_row) continue;
                switch (request.replace) {
                    // A missing fill value empties the cell instead of storing a number.
                    case FillRequest::Replace::all: empties ? table.setempty(c, r) : table.setsingle(c, r, fill); break;
                    case FillRequest::Replace::blank:
                        // A missing fill value has nothing to do here, since the cell is blank
                        // already.
                        if (table.isempty(c, r) && !empties) table.setsingle(c, r, fill);
                        break;
                    case FillRequest::Replace::specified:
                        if (table.single(c, r) == replaced) table.setsingle(c, r, fill);
                        break;
                }
            }
        }
    };
    if (!request.all_sheets) return fill_page(stack_.page(stack_.active()).table);
    for (int k = 0; k < stack_.count(); ++k) fill_page(stack_.page(k).table);
}

}  // namespace kovalt

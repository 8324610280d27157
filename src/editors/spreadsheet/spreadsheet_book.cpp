/*
 * Loads files into a stack of sheets, edits them and writes them back as datasets or as a
 * workbook. Each load fills a local stack and moves it into the shared one at the end; a dataset's
 * load also records its cell type and title, which the other loads clear and the dataset save
 * consults. Commands that compute first ask whether a cell is missing, then read it as a number,
 * and write the result in single precision or copy a cell whole. Save names derive from the file
 * name, which is set once a load has returned.
 */
#include "editors/spreadsheet/spreadsheet_book.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/random.h"
#include "base/shell_sort.h"
#include "base/strings.h"
#include "base/values.h"
#include "core/tie_accumulator.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "table/table_exchange.h"

namespace kovalt {
namespace {

// Index 1 holds the labels and index 0 lies before the sheet's content, so a table has two more
// rows and columns than its matrix. A 3 x 4 matrix takes rows 2 to 4 and columns 2 to 5 of a table
// with 5 rows and 6 columns.
constexpr int first = 2;  // the first data row and column

/// How the commands read a number.
const SheetReading command_reading{.blank = 0, .refuse_words = true, .large_is_missing = false, .dash_is_zero = true};

/// How a save reads a cell: blank, at least 1E37 or no number, it is missing.
const SheetReading save_reading{.dash_is_zero = true};

int last_row(const tstringdb& table) { return table.rowcount() - 1; }
int last_col(const tstringdb& table) { return table.colcount() - 1; }

/// The cells of one table, for the commands that rebuild a sheet.
void copy_cell(const tstringdb& from, int fc, int fr, tstringdb& to, int c, int r) {
    // A cell that holds a number is copied as that number, not as its text, so the copy keeps the
    // digits the text may not show. Both tables may be the same one, as when a cell is copied to
    // its mirror.
    if (const std::optional<float> x = from.held(fc, fr)) {
        to.setsingle(c, r, *x);
    } else {
        to.setvalue(c, r, from.getvalue(fc, fr));
    }
}

/// Row or column labels of the save: those of the active sheet within its used size, beyond it those of the first
/// sheet that reaches so far.
tstrvec save_labels(const SheetStack& sheets, int n, bool rows) {
    std::vector<UsedDimensions> used;
    for (int k = 0; k < sheets.count(); ++k) used.push_back(getuseddimensions(sheets.page(k).table));
    const int active = sheets.active();
    tstrvec labels;
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        const int at = first + i - 1;
        const auto reaches = [&](int k) {
            return (rows ? used[std::size_t(k)].lastrow : used[std::size_t(k)].lastcol) >= at;
        };
        // The source is chosen label by label. If the active sheet's used rows end at 4 and
        // another sheet's at 6, labels 1 to 3 come from the active sheet and labels 4 and 5 from
        // the other. A sheet that reaches the row but has a blank label there still counts as the
        // source, and the label stays empty.
        int source = reaches(active) ? active : -1;
        for (int k = 0; k < sheets.count() && source < 0; ++k) {
            if (reaches(k)) source = k;
        }
        const tstringdb* table = source < 0 ? nullptr : &sheets.page(source).table;
        std::string label = !table ? "" : rows ? table->getvalue(1, at) : table->getvalue(at, 1);
        any = any || !label.empty();
        labels.append(std::move(label));
    }
    // When no label has text, an empty list is returned in place of n empty strings.
    return any ? labels : tstrvec();
}

}  // namespace

filetype file_kind(std::string_view name) {
    const std::string ext = LowerCaseStr(extension_of(name));
    if (ext.empty() || ext == header_extension || ext == data_extension) return filetype::ft_kovalt5;
    if (ext == single_file_extension) return filetype::ft_kovalt7;
    if (ext == ".xls" || ext == ".xlsx") return filetype::ft_excel;
    if (ext == ".csv") return filetype::ft_csv;
    return filetype::ft_unknown;
}

std::string dataset_target(std::string_view name, filetype ft) {
    // The single-file form is settled first, whatever extension the name has. Otherwise
    // "net.xlsx", "net.csv" and "net.kov" all give "net", while "net" and a name ending in ".##h"
    // stay as they are.
    if (ft == filetype::ft_kovalt7) return SingleFileName(name);
    return file_kind(name) == filetype::ft_kovalt5 ? std::string(name) : StripExtension(name);
}

std::string workbook_target(std::string_view name) { return without_extension(name) + ".xlsx"; }

UsedDimensions getuseddimensions(const tstringdb& table) {
    // The search starts at index 1, so labels count as used cells. A negative result means nothing
    // was found, and the default of 2 then stands.
    const UsedCells used = used_cells(table, 1);
    UsedDimensions d;
    if (used.last_column >= 0) d.lastcol = used.last_column;
    if (used.last_row >= 0) d.lastrow = used.last_row;
    return d;
}

namespace {

/// A new last sheet of the stack for an nr x nc matrix, active, its current cell the first data cell.
SheetPage& add_sheet(SheetStack& stack, int nr, int nc) {
    // The two extra rows and columns are index 0 and the labels at index 1.
    SheetPage& page = stack.add({}, nr + 2, nc + 2);
    page.table.setcurrent(first, first);
    return page;
}

}  // namespace

SheetPage& SpreadsheetBook::buildonesheet(int nr, int nc) { return add_sheet(sheets, nr, nc); }

tstringdb* SpreadsheetBook::activegrid() {
    SheetPage* page = sheets.active_page();
    return page ? &page->table : nullptr;
}

void SpreadsheetBook::open(std::string_view name) {
    switch (const filetype kind = file_kind(name)) {
        case filetype::ft_kovalt5:
        case filetype::ft_kovalt7: openfromkovalt(name, kind); break;
        case filetype::ft_excel: openfromexcel(name); break;
        case filetype::ft_csv: openfromcsv(name); break;
        case filetype::ft_unknown:
            throw Error("Files of the kind of " + FileNameOnly(name) + " cannot be opened here.");
    }
    // Set last, because the saves build their target from it: a load that throws must not redirect
    // the next save to the name that failed.
    filename = name;
}

void SpreadsheetBook::openfromkovalt(std::string_view name, filetype ft) {
    tdmatds m = open_dataset<tdmatds>(name);
    const datatype dt = m.ds.infile().dt();
    SheetStack loaded{spreadsheet_layout};
    for (const int k : m.matrices()) {
        SheetPage& page = add_sheet(loaded, m.nr(), m.nc());
        page.caption = m.mdvn.labelget(k);
        // An unlabelled matrix gets its number as caption, so the second one becomes "2".
        if (page.caption.empty()) page.caption = std::to_string(k);
        // take_matrix is given no matrix number, so it has to be called once for each pass of the
        // loop, in the order of the matrices, or captions and cells would no longer belong
        // together.
        fill_sheet_as_stored(page.table, spreadsheet_layout, m.take_matrix(), dt, {.drop_tabs = true, .corner = "ID"});
        if (progress) progress(k, m.nm());
    }
    if (progress) progress(0, 0);
    // From here on the old sheets are gone; whatever can fail while reading the dataset has to
    // come before this line.
    sheets = std::move(loaded);
    presentft = ft;
    kept = {dt, m.title};
}

void SpreadsheetBook::openfromexcel(std::string_view name) {
    load_workbook(Workbook::read(name));
    // Without a kept type the next dataset save takes its single-precision branch; a type left
    // over from an earlier dataset would be applied to cells that never came from it.
    kept = {};
}

void SpreadsheetBook::load_workbook(const Workbook& book) {
    // All worksheets are checked before the first sheet is built, so one that is refused stops the
    // load before any table is allocated.
    for (const Worksheet& sheet : book.sheets) require_importable(sheet.rows(), sheet.columns());
    SheetStack loaded{spreadsheet_layout};
    for (const Worksheet& sheet : book.sheets) {
        // The worksheet's own first row and column land on the label row and column, so they are
        // not counted as data: 4 worksheet rows ask for 3 data rows, and the table has 5 rows,
        // with the worksheet in rows 1 to 4.
        SheetPage& page = add_sheet(loaded, std::max(sheet.rows() - 1, 0), std::max(sheet.columns() - 1, 0));
        page.caption = sheet.name;
        // An empty worksheet still gets the corner cell.
        page.table.setrowcount(std::max(sheet.rows(), 1) + 1);
        page.table.setcolcount(std::max(sheet.columns(), 1) + 1);
        if (first_error_cell(sheet).empty()) {
            worksheet_to_table(sheet, page.table, 1, 1);
            continue;
        }
        // As far as the first error value, row by row.
        bool stopped = false;
        // With the first error value in B2, the whole first worksheet row and A2 are copied, and
        // B2 and all that follows stay blank. The flag is tested in both loops, since leaving the
        // inner one alone would go on with the next row.
        for (int r = 0; r < sheet.rows() && !stopped; ++r) {
            for (int c = 0; c < sheet.columns() && !stopped; ++c) {
                stopped = sheet.kind(r, c) == SheetValue::error;
                if (!stopped && !sheet.is_empty(r, c)) page.table.setvalue(c + 1, r + 1, sheet_text(sheet, r, c));
            }
        }
        ShowMessage("Excel sheet contains #Null! values. Change these to something else and try again.");
    }
    sheets = std::move(loaded);
}

void SpreadsheetBook::openfromcsv(std::string_view name) {
    tstringdb read;
    loadfromcsv(read, name);
    SheetStack loaded{spreadsheet_layout};
    SheetPage& page = add_sheet(loaded, std::max(read.rowcount() - 1, 0), std::max(read.colcount() - 1, 0));
    for (int c = 0; c < read.colcount(); ++c) {
        // The parsed text starts at index 0, the sheet at 1, hence the shift by one in both
        // directions: the first field goes to the corner and the second line's second field to the
        // first data cell.
        for (int r = 0; r < read.rowcount(); ++r) copy_cell(read, c, r, page.table, c + 1, r + 1);
    }
    sheets = std::move(loaded);
    kept = {};
    ShowMessage("File " + FileNameOnly(name) + " imported successfully.");
}

std::string SpreadsheetBook::savetokovalt(filetype ft) {
    if (sheets.empty()) return {};
    // Starting at 2 gives the dataset at least one data row and one data column, even when no
    // sheet reaches that far.
    int lastrow = first, lastcol = first;
    for (int k = 0; k < sheets.count(); ++k) {
        const UsedDimensions used = getuseddimensions(sheets.page(k).table);
        lastrow = std::max(lastrow, used.lastrow), lastcol = std::max(lastcol, used.lastcol);
    }
    // The label row is taken off: a last used row of 4 means data rows 2 to 4, so 3 rows.
    const int nr = lastrow - 1, nc = lastcol - 1, nm = sheets.count();

    tsmat description;
    description.setdim(nr, nc, nm);
    description.rdvn = save_labels(sheets, nr, true);
    description.cdvn = save_labels(sheets, nc, false);
    const std::string base = BaseFileName(filename);
    for (int k = 1; k <= nm; ++k) {
        SheetPage& page = sheets.page(k - 1);
        // An empty or default caption is replaced in the sheet itself, not just in the dataset.
        // For the file "net.xlsx" the second sheet, captioned "Matrix 2", becomes "net2"; a
        // caption the user chose is kept. A single sheet's matrix is labelled with the base name
        // whatever its caption.
        if (page.caption.empty() || page.caption == "Matrix " + std::to_string(k))
            page.caption = base + std::to_string(k);
        description.mdvn.append(nm == 1 ? base : page.caption);
    }

    const std::string name = dataset_target(filename, ft);
    if (kept.type == datatype::nodt) {
        DatasetWriter writer(name);
        for (int k = 0; k < nm; ++k)
            writer.append(read_sheet(sheets.page(k).table, spreadsheet_layout, nr, nc, save_reading));
        writer.finish(description);
        return name;
    }
    // Over an opened dataset: every digit of its cells, in a type that holds them all, under its title.
    const auto cells = [&](int k) {
        return read_sheet_exactly(sheets.page(k).table, spreadsheet_layout, nr, nc, save_reading);
    };
    CellTypeChoice choice;
    // The writer needs the cell type when it is created, so all sheets are read once to choose it
    // and again to write them. Reading twice avoids holding all matrices in memory together.
    for (int k = 0; k < nm; ++k) choice.see(cells(k));
    DatasetWriter writer(name, choice.chosen(kept.type));
    for (int k = 0; k < nm; ++k) writer.append(cells(k));
    description.title = kept.title;
    writer.finish(description);
    return name;
}

std::string SpreadsheetBook::savetoexcel() {
    const tstringdb* table = activegrid();
    if (!table) return {};
    const std::string name = workbook_target(filename);
    Workbook book;
    // Starting at (1, 1) puts the corner cell in A1 and the first data cell in B2, the same places
    // from which load_workbook fills a sheet.
    book.sheets.push_back(table_to_worksheet(*table, 1, 1, sheets.active_page()->caption));
    if (book.sheets.front().name.empty()) book.sheets.front().name = "Sheet1";
    book.write(name);
    return name;
}

int SpreadsheetBook::save_multiple() {
    for (int k = 0; k < sheets.count(); ++k) {
        const SheetPage& page = sheets.page(k);
        // The number counts from 1, so the first sheet without a caption is written as "1".
        const std::string name = page.caption.empty() ? std::to_string(k + 1) : file_name_part(page.caption);
        const UsedDimensions used = getuseddimensions(page.table);
        const int nr = used.lastrow - 1, nc = used.lastcol - 1;
        // Stricter than savetokovalt: a text that is no number stops the save here, whereas there
        // it becomes a missing value. Sheets are written one after another, so the datasets of the
        // sheets before it have been saved by then.
        SheetReading reading = save_reading;
        reading.refuse_words = true;
        tsmat m = read_sheet(page.table, spreadsheet_layout, nr, nc, reading);
        m.rdvn = read_row_labels(page.table, spreadsheet_layout, nr, SheetLabels::any_text);
        m.cdvn = read_column_labels(page.table, spreadsheet_layout, nc, SheetLabels::any_text);
        save_dataset(name, m);
    }
    return sheets.count();
}

double SpreadsheetBook::number(const tstringdb& table, int c, int r) const {
    return sheet_value(table, c, r, command_reading);
}

bool SpreadsheetBook::is_missing_cell(const tstringdb& table, int c, int r) const {
    // The blank test has to come first and stand alone, because number reads a blank as 0 and
    // would make it a valid value. Large values are passed through by that reading, so the
    // comparison with 1E37 can recognise them.
    return table.isempty(c, r) || number(table, c, r) >= 1e37;
}

void SpreadsheetBook::write_number(tstringdb& table, int c, int r, double x) {
    table.setsingle(c, r, static_cast<float>(x));
}

void SpreadsheetBook::insert_columns_from_file(std::string_view name) {
    tstringdb* table = activegrid();
    if (!table) return;
    // Loaded before the table is resized, so an error while reading leaves the sheet as it was.
    tsmat m = load_dataset(name);
    // The old column count is also the index of the first new column: with 5 columns, 0 to 4, the
    // dataset's column 1 goes to index 5.
    const int c0 = table->colcount();
    table->setcolcount(c0 + m.nc());
    // Rows are added when the dataset is longer than the sheet but never removed; if it is
    // shorter, the new columns stay blank below its last row.
    if (table->rowcount() - 2 < m.nr()) table->setrowcount(m.nr() + 2);
    m.cdvn.prefix = BaseFileName(name);
    for (int i = 1; i <= m.nc(); ++i) {
        table->setvalue(c0 + i - 1, 1, m.cdvn.labelget(i));
        for (int r = 1; r <= m.nr(); ++r) table->setsingle(c0 + i - 1, r + 1, m(r, i));
    }
}

void SpreadsheetBook::insert_columns(const tstringdb::Selection& s) {
    if (!sheets.empty()) sheets.insert_columns(s.left, s.right - s.left + 1);
}
void SpreadsheetBook::insert_rows(const tstringdb::Selection& s) {
    if (!sheets.empty()) sheets.insert_rows(s.top, s.bottom - s.top + 1);
}
void SpreadsheetBook::delete_columns(const tstringdb::Selection& s) {
    // The lower bound keeps index 0 out of the deletion: a selection of columns 0 to 2 deletes 1
    // and 2. The label column can be deleted.
    if (!sheets.empty()) sheets.delete_columns(std::max(s.left, 1), s.right);
}
void SpreadsheetBook::delete_rows(const tstringdb::Selection& s) {
    if (!sheets.empty()) sheets.delete_rows(std::max(s.top, 1), s.bottom);
}

void SpreadsheetBook::sort_rows(int c, bool descending) {
    const tstringdb* table = activegrid();
    if (!table) return;
    const int n = table->rowcount() - first;
    // The sort counts from 1, so entry 0 is a filler that is dropped before the order is handed
    // on.
    std::vector<int> rows(std::size_t(std::max(n, 0)) + 1);
    for (int p = 1; p <= n; ++p) rows[std::size_t(p)] = first + p - 1;
    shell_sort(
        n,
        [&](int i, int j) {
            // Positions are translated to table rows, and the sort swaps entries of the list while
            // the table stays still. With 30, 10 and 20 in rows 2, 3 and 4, ascending order gives
            // the list 3, 4, 2.
            const int a = rows[std::size_t(i)], b = rows[std::size_t(j)];
            return descending ? table->rowsmorethan(c, a, b) : table->rowslessthan(c, a, b);
        },
        [&](int i, int j) { std::swap(rows[std::size_t(i)], rows[std::size_t(j)]); });
    // One list is applied to the whole stack, so a row keeps standing for the same case on every
    // sheet.
    sheets.reorder_rows(first, std::vector<int>(rows.begin() + 1, rows.end()));
}

SheetPage* SpreadsheetBook::copy_sheet() {
    SheetPage* old = sheets.active_page();
    if (!old) return nullptr;
    const tstringdb& from = old->table;
    SheetPage& copy = buildonesheet(from.rowcount() - 2, from.colcount() - 2);
    // The assignment replaces the whole table, labels and size included. The caption is not
    // copied.
    copy.table = from;
    return &copy;
}

void SpreadsheetBook::random(const tstringdb::Selection& s) {
    tstringdb* table = activegrid();
    if (!table) return;
    SystemRandomize();
    // The selection is clipped to the data area, so labels are kept even when they are selected.
    for (int r = std::max(s.top, first); r <= std::min(s.bottom, last_row(*table)); ++r) {
        for (int c = std::max(s.left, first); c <= std::min(s.right, last_col(*table)); ++c) {
            write_number(*table, c, r, SystemRandomReal());
        }
    }
}

void SpreadsheetBook::transpose() {
    tstringdb* table = activegrid();
    if (!table) return;
    const int rows = table->rowcount(), cols = table->colcount();
    tstringdb turned;
    turned.setrowcount(cols);
    turned.setcolcount(rows);
    // The whole table is turned, labels included, so row labels become column labels. It is built
    // apart because turning in place would overwrite cells not yet copied, and the two sizes may
    // differ.
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) copy_cell(*table, c, r, turned, r, c);
    }
    // Row and column are exchanged here too, so the current cell stays on the same content.
    turned.setcurrent(table->row(), table->col());
    *table = std::move(turned);
}

bool SpreadsheetBook::symmetrize(SymmetrizeMethod method, SymmetrizeMissing rule) {
    tstringdb* table = activegrid();
    if (!table) return true;
    if (table->colcount() != table->rowcount()) return false;
    const int last = last_col(*table);
    for (int c = first; c <= last; ++c) {
        // Running r below c visits each pair of mirrored cells once and leaves the diagonal alone.
        for (int r = first; r < c; ++r) {
            const bool a_missing = is_missing_cell(*table, c, r), b_missing = is_missing_cell(*table, r, c);
            if (!a_missing && !b_missing) {
                const double a = number(*table, c, r), b = number(*table, r, c);
                switch (method) {
                    case SymmetrizeMethod::maximum:
                        // The winning cell is copied rather than rewritten from its number, so its
                        // content carries over whole. With 3 at (c, r) and 5 at (r, c), the test
                        // fails and the 5 is copied over the 3.
                        a > b ? copy_cell(*table, c, r, *table, r, c) : copy_cell(*table, r, c, *table, c, r);
                        break;
                    case SymmetrizeMethod::minimum:
                        a < b ? copy_cell(*table, c, r, *table, r, c) : copy_cell(*table, r, c, *table, c, r);
                        break;
                    case SymmetrizeMethod::average:
                        // The mean is rounded to single precision once and then copied, so both
                        // halves hold the same number: 3 and 6 give 4.5 in each.
                        write_number(*table, c, r, (a + b) / 2);
                        copy_cell(*table, c, r, *table, r, c);
                        break;
                }
            } else if (rule == SymmetrizeMissing::both_missing) {
                // One missing cell is enough to get here; the value on the other side is dropped
                // so that the pair stays symmetric.
                table->setempty(c, r);
                table->setempty(r, c);
            } else if (a_missing && !b_missing) {
                // If both cells are missing, neither this branch nor the next applies, and the
                // pair is left as it is.
                copy_cell(*table, r, c, *table, c, r);
            } else if (b_missing && !a_missing) {
                copy_cell(*table, c, r, *table, r, c);
            }
        }
    }
    if (rule == SymmetrizeMissing::choose_non_missing) {
        for (int k = first; k <= last; ++k) {
            // Labels follow the same rule as the cells: an empty one is filled from the other
            // side, and two differing labels are both kept.
            if (table->isempty(k, 1)) table->setvalue(k, 1, table->getvalue(1, k));
            if (table->isempty(1, k)) table->setvalue(1, k, table->getvalue(k, 1));
        }
    }
    return true;
}

void SpreadsheetBook::dichotomize(Comparison comparison, double t) {
    tstringdb* table = activegrid();
    if (!table) return;
    for (int c = first; c <= last_col(*table); ++c) {
        for (int r = first; r <= last_row(*table); ++r) {
            // Missing cells stay missing; without this a blank would be read as 0 and turned into
            // a 0 or 1. With "greater" and a cutoff of 2, a 3 becomes 1 and a 2 becomes 0.
            if (is_missing_cell(*table, c, r)) continue;
            const double x = number(*table, c, r);
            bool holds = false;
            switch (comparison) {
                case Comparison::greater: holds = x > t; break;
                case Comparison::greater_or_equal: holds = x >= t; break;
                case Comparison::equal: holds = x == t; break;
                case Comparison::less_or_equal: holds = x <= t; break;
                case Comparison::less: holds = x < t; break;
            }
            write_number(*table, c, r, holds ? 1 : 0);
        }
    }
}

void SpreadsheetBook::set_diagonal(std::string_view text) {
    tstringdb* table = activegrid();
    if (!table) return;
    // On a sheet that is not square the diagonal ends with the shorter side. The text is stored as
    // given, without a check that it is a number.
    for (int i = first; i <= std::min(last_row(*table), last_col(*table)); ++i) table->setvalue(i, i, text);
}

void SpreadsheetBook::reverse() {
    tstringdb* table = activegrid();
    if (!table) return;
    const bool square = table->rowcount() == table->colcount();
    // The range must be complete before any cell is rewritten, hence two passes. With values from
    // 1 to 5, a 2 becomes 5 - 2 + 1 = 4, so the lowest and highest values change places.
    double low = INFINITY, high = -INFINITY;
    for (int c = first; c <= last_col(*table); ++c) {
        for (int r = first; r <= last_row(*table); ++r) {
            if ((square && c == r) || is_missing_cell(*table, c, r)) continue;
            const double x = number(*table, c, r);
            low = std::min(low, x), high = std::max(high, x);
        }
    }
    for (int c = first; c <= last_col(*table); ++c) {
        for (int r = first; r <= last_row(*table); ++r) {
            if (!is_missing_cell(*table, c, r)) write_number(*table, c, r, high - number(*table, c, r) + low);
        }
    }
}

void SpreadsheetBook::blanks_to_zeros(int c, int r) {
    tstringdb* table = activegrid();
    if (!table) return;
    UsedDimensions used = getuseddimensions(*table);
    // The current cell can extend the area but not the table: with used rows up to 4, the cursor
    // in row 7 and a last row of 6, the zeros go down to row 6.
    used.lastrow = std::min(std::max(used.lastrow, r), last_row(*table));
    used.lastcol = std::min(std::max(used.lastcol, c), last_col(*table));
    for (int column = first; column <= used.lastcol; ++column) {
        for (int row = first; row <= used.lastrow; ++row) {
            if (table->isempty(column, row)) table->setvalue(column, row, "0");
        }
    }
}

bool SpreadsheetBook::missings_from_mirrors() {
    tstringdb* table = activegrid();
    if (!table) return true;
    if (table->rowcount() != table->colcount()) return false;
    for (int r = first; r <= last_row(*table); ++r) {
        for (int c = first; c <= last_col(*table); ++c) {
            // Filling in place is independent of the order: a filled cell is no longer missing, so
            // its mirror is not overwritten, and a pair missing on both sides stays so.
            if (c != r && is_missing_cell(*table, c, r) && !is_missing_cell(*table, r, c)) {
                copy_cell(*table, r, c, *table, c, r);
            }
        }
    }
    return true;
}

void SpreadsheetBook::copy_row_labels_to_columns() {
    tstringdb* table = activegrid();
    if (!table) return;
    // Blank labels are copied as well and clear the column label they meet; symmetrize, by
    // contrast, fills only empty ones. Labels beyond the shorter side are left alone.
    for (int k = first; k < std::min(table->rowcount(), table->colcount()); ++k)
        table->setvalue(k, 1, table->getvalue(1, k));
}

void SpreadsheetBook::copy_column_labels_to_rows() {
    tstringdb* table = activegrid();
    if (!table) return;
    for (int k = first; k < std::min(table->rowcount(), table->colcount()); ++k)
        table->setvalue(1, k, table->getvalue(k, 1));
}

UsedDimensions SpreadsheetBook::trim_to_used() {
    tstringdb* table = activegrid();
    if (!table) return {};
    const UsedDimensions used = getuseddimensions(*table);
    // The last used index becomes a count, which is one more because of index 0.
    table->setrowcount(used.lastrow + 1);
    table->setcolcount(used.lastcol + 1);
    return used;
}

void SpreadsheetBook::mirror(int c, int r) {
    tstringdb* table = activegrid();
    // On a sheet that is not square the mirror cell might not exist, and a diagonal cell is its
    // own mirror.
    if (!table || table->rowcount() != table->colcount() || c == r) return;
    copy_cell(*table, c, r, *table, r, c);
}

}  // namespace kovalt

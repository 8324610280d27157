/*
 * Moves matrices, worksheets and label lists into and out of text tables, and keeps a stack of
 * such tables as the pages of one editor. A SheetLayout says where labels and data lie, and the
 * filling and reading functions share it, so a matrix comes back from the cells it was put in.
 * Filling hands the table a whole block of numbers; reading copies that block directly and then
 * overlays the cells written since. Structural edits run over every page so that rows and columns
 * stay aligned. The worksheet conversions carry each cell's kind along with its text, which lets a
 * workbook's values return as what they were.
 */
#include "table/sheet_stack.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/strings.h"
#include "base/values.h"
#include "dataset/kept_cells.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {

std::string shown_text(const tstringdb& table, const SheetLayout& layout, int c, int r) {
    // Only a held number is reformatted; a typed text has no held value and falls through to the
    // table's own text.
    if (layout.decimals != SheetLayout::shortest) {
        if (const std::optional<float> x = table.held(c, r)) return FloatToStrPad(*x, 0, layout.decimals);
    }
    return table.shown(c, r);
}

std::string column_letters(int column) {
    std::string letters;
    // Letters count from 1 to 26 with no zero, hence the n - 1: 28 gives 27 % 26 = 1, "B", then 27
    // / 26 = 1, "A", so "AB".
    for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

UsedCells used_cells(const tstringdb& table, int from) {
    UsedCells used;
    // Columns are searched from the right, and the loop ends once last_column is set. If none
    // holds a text, both loops below are skipped and both results stay -1.
    for (int c = table.filled_columns() - 1; c >= from && used.last_column < 0; --c) {
        for (int r = from; r < table.filled_rows(c); ++r) {
            if (!table.isempty(c, r)) {
                used.last_column = c;
                break;
            }
        }
    }
    // The longest filled column bounds the upward search for the last row, so rows below all
    // stored cells are not visited.
    int bottom = 0;
    for (int c = from; c <= used.last_column; ++c) bottom = std::max(bottom, table.filled_rows(c));
    for (int r = bottom - 1; r >= from && used.last_row < 0; --r) {
        for (int c = from; c <= used.last_column; ++c) {
            // Columns may be filled to different depths, so a row past this column's end is passed
            // over.
            if (r < table.filled_rows(c) && !table.isempty(c, r)) {
                used.last_row = r;
                break;
            }
        }
    }
    return used;
}

SheetPage& SheetStack::add(std::string caption, int rows, int columns) {
    // The page is allocated by itself, so a reference to it stays good when pages_ grows, and a
    // view that shares it can outlive its removal.
    auto page = std::make_shared<SheetPage>();
    page->caption = std::move(caption);
    page->table.setrowcount(rows);
    page->table.setcolcount(columns);
    pages_.push_back(std::move(page));
    active_ = count() - 1;
    return *pages_.back();
}

void SheetStack::remove(int k) {
    if (k < 0 || k >= count()) return;
    pages_.erase(pages_.begin() + k);
    // With pages 0 to 3, removing 0 while 2 is active gives 1, the same page. Removing the active
    // 2 leaves 2, the page that followed it; removing an active 3 falls back to 2. The count here
    // is already the reduced one.
    active_ = empty() ? -1 : std::min(active_ > k ? active_ - 1 : active_, count() - 1);
}

void SheetStack::clear() {
    pages_.clear();
    active_ = -1;
}

void SheetStack::set_active(int k) {
    // An index out of range leaves the active page as it was, so active_ stays valid or -1.
    if (k >= 0 && k < count()) active_ = k;
}

void SheetStack::insert_rows(int at, int count) {
    for (auto& page : pages_) {
        // Inserting again and again at the same place pushes the earlier new rows down, which
        // leaves `count` of them from `at` on.
        for (int k = 0; k < count; ++k) page->table.insertrow(at);
    }
}

void SheetStack::insert_columns(int at, int count) {
    for (auto& page : pages_) {
        for (int k = 0; k < count; ++k) page->table.insertcol(at);
    }
}

void SheetStack::delete_rows(int from, int to) {
    for (auto& page : pages_) {
        // The highest goes first because each deletion moves the rows after it up by one.
        for (int r = to; r >= from; --r) page->table.deleterow(r);
    }
}

void SheetStack::delete_columns(int from, int to) {
    for (auto& page : pages_) {
        for (int c = to; c >= from; --c) page->table.deletecol(c);
    }
}

void SheetStack::reorder_rows(int first, const std::vector<int>& order) {
    for (auto& page : pages_) {
        tstringdb& table = page->table;
        // Rows are read from a copy, since a target row may be the source of a later one: with
        // first = 1 and order {2, 1}, row 1 is overwritten before row 2 asks for it. The order
        // holds table row numbers, not offsets from `first`.
        const tstringdb was = table;
        for (int k = 0; k < std::ssize(order); ++k) {
            for (int c = 0; c < table.colcount(); ++c) {
                const int from = order[std::size_t(k)];
                // A held number is carried over as a number; going through its text would turn it
                // into a typed cell.
                if (const std::optional<float> x = was.held(c, from)) {
                    table.setsingle(c, first + k, *x);
                } else {
                    table.setvalue(c, first + k, was.getvalue(c, from));
                }
            }
        }
    }
}

UsedCells SheetStack::used_cells() const {
    UsedCells all;
    // One start serves for both rows and columns, so the smaller of the two is taken to leave
    // neither label line out.
    const int from = std::min(layout.label_row, layout.label_column);
    for (const auto& page : pages_) {
        const UsedCells used = kovalt::used_cells(page->table, from);
        all.last_row = std::max(all.last_row, used.last_row);
        all.last_column = std::max(all.last_column, used.last_column);
    }
    return all;
}

namespace {

std::string label_text(const tstrvec& labels, int j, const SheetFill& fill) {
    // Without numbering, a label past the end of the list is an empty text; the length is tested
    // before the list is indexed.
    std::string text = fill.number_missing_labels ? labels.labelget(j) : j <= labels.n() ? labels[j] : std::string();
    if (fill.drop_tabs) std::erase(text, '\t');
    return text;
}

}  // namespace

namespace {

void place_labels(tstringdb& table, const SheetLayout& layout, const tmat& labels, int nr, int nc,
                  const SheetFill& fill) {
    // The counts only grow: a smaller matrix does not shrink the table, and cells outside it
    // remain.
    table.setrowcount(std::max(table.rowcount(), layout.first_row + nr));
    table.setcolcount(std::max(table.colcount(), layout.first_column + nc));
    for (int i = 1; fill.row_labels && i <= nr; ++i) {
        table.setvalue(layout.label_column, layout.first_row + i - 1, label_text(labels.rdvn, i, fill));
    }
    for (int j = 1; fill.column_labels && j <= nc; ++j) {
        table.setvalue(layout.first_column + j - 1, layout.label_row, label_text(labels.cdvn, j, fill));
    }
    if (!fill.corner.empty()) table.setvalue(layout.label_column, layout.label_row, fill.corner);
}

}  // namespace

void fill_sheet(tstringdb& table, const SheetLayout& layout, const tmat& labels, int nr, int nc,
                const std::function<float(int, int)>& cell, const SheetFill& fill) {
    tsmat cells;
    cells.allocsize(nr, nc, 1);
    // Every cell is computed before the table is touched, so a function that reads this same table
    // sees its old contents, and one that throws leaves it unchanged.
    for (int i = 1; i <= nr; ++i) {
        for (int j = 1; j <= nc; ++j) cells(i, j) = cell(i, j);
    }
    place_labels(table, layout, labels, nr, nc, fill);
    table.setblock(layout.first_column, layout.first_row, std::move(cells), fill.missing_as_number);
}

void fill_sheet(tstringdb& table, const SheetLayout& layout, tsmat m, const SheetFill& fill) {
    // The labels and sizes are read from m here, so this has to come before m is moved into the
    // table.
    place_labels(table, layout, m, m.nr(), m.nc(), fill);
    table.setblock(layout.first_column, layout.first_row, std::move(m), fill.missing_as_number);
}

void fill_sheet(tstringdb& table, const SheetLayout& layout, tdmat m, const SheetFill& fill) {
    place_labels(table, layout, m, m.nr(), m.nc(), fill);
    table.setblock(layout.first_column, layout.first_row, std::move(m), fill.missing_as_number);
}

void fill_sheet_as_stored(tstringdb& table, const SheetLayout& layout, tdmat m, datatype dt, const SheetFill& fill) {
    if (wider_than_single(dt)) return fill_sheet(table, layout, std::move(m), fill);
    // The conversion to singles selects the overload that holds a single-precision block.
    fill_sheet(table, layout, as_singles(m), fill);
}

double sheet_value(const tstringdb& table, int c, int r, const SheetReading& reading) {
    double x = 0;
    // A held number skips all the text rules below: neither the dash nor missing_text is compared
    // with it.
    if (const std::optional<float> held = table.held(c, r)) {
        x = *held;
    } else {
        const std::string text = table.getvalue(c, r);
        const std::string_view word = trimmed_view(text);
        if (word.empty()) return reading.blank;
        if (reading.dash_is_zero && word == "-") return 0;
        // This comes before the parse, so that a code that looks like a number, say "-9", reads as
        // missing and not as -9. An empty missing_text switches the test off.
        if (!reading.missing_text.empty() && word == trimmed_view(reading.missing_text)) return missing;
        const std::optional<double> number = parse_real(word);
        if (!number) {
            if (reading.refuse_words) throw Error("Cell does not contain a float value");
            return reading.word;
        }
        x = *number;
    }
    // The limit applies to large positive numbers only. A NaN fails the comparison and is returned
    // as it is.
    return reading.large_is_missing && x >= 1e37 ? missing : x;
}

namespace {

/// Matrix M of singles or doubles; a block of either kind is read into it as it is, and a text by the reading.
template <class M>
M read_cells(const tstringdb& table, const SheetLayout& layout, int nr, int nc, const SheetReading& reading) {
    using T = std::remove_cvref_t<decltype(std::declval<M&>()(1, 1))>;
    // Starting from the blank value settles every cell that the loops below do not reach, those
    // beyond the table included.
    M m(nr, nc, static_cast<T>(reading.blank));
    // Within the table's counts only: the cells beyond them are hidden.
    const int rows = std::min(nr, table.rowcount() - layout.first_row);
    const int columns = std::min(nc, table.colcount() - layout.first_column);
    // A block's numbers are taken as they are, row by row, and then the cells written since.
    if (const std::optional<tstringdb::BlockView> block = table.block()) {
        const T blank = static_cast<T>(reading.blank), large = static_cast<T>(missing);
        const auto copy_block = [&]<class From>(const DenseMatrix<From>& cells) {
            // The copied area is where the block and the requested cells overlap. With a block of
            // 10 rows from table row 1, first_row 2 and 20 rows wanted, top is 2 and bottom is
            // min(11, 22) = 11, so block rows 2 to 10 become matrix rows 1 to 9.
            const int top = std::max(block->r, layout.first_row), left = std::max(block->c, layout.first_column);
            const int bottom = std::min(block->r + cells.nr(), layout.first_row + rows);
            const int right = std::min(block->c + cells.nc(), layout.first_column + columns);
            // A loop for each of the rules, without jumps, so that a row is read several cells at a time.
            const auto copy_rows = [&]<bool blank_missing, bool large_is_missing> {
                for (int r = top; r < bottom && left < right; ++r) {
                    const From* from = cells.row(r - block->r + 1).data() + (left - block->c);
                    T* to = m.row(r - layout.first_row + 1).data() + (left - layout.first_column);
                    for (int k = 0; k < right - left; ++k) {
                        T x = static_cast<T>(from[k]);
                        // The limit is converted to the block's own type, so in a block of singles
                        // the single nearest to 1e37 already counts as large.
                        if constexpr (large_is_missing) x = from[k] >= static_cast<From>(1e37) ? large : x;
                        // This comes last and tests the original number, so a missing cell gets
                        // the blank value even where the rule above has just made it missing.
                        if constexpr (blank_missing) x = is_missing(from[k]) ? blank : x;
                        to[k] = x;
                    }
                }
            };
            // Where the block shows its missing cells as numbers they are not blank, so the
            // replacement by the blank value is left out.
            if (block->missing_as_number) {
                reading.large_is_missing ? copy_rows.template operator()<false, true>()
                                         : copy_rows.template operator()<false, false>();
            } else {
                reading.large_is_missing ? copy_rows.template operator()<true, true>()
                                         : copy_rows.template operator()<true, false>();
            }
        };
        block->wide ? copy_block(*block->wide) : copy_block(*block->m);
        for (int j = 1; j <= columns; ++j) {
            const int c = layout.first_column + j - 1;
            // A column is searched only as far as it has written rows, which keeps this pass short
            // when few cells were edited.
            const int stored = std::min(table.written_rows(c), layout.first_row + rows);
            for (int r = layout.first_row; r < stored; ++r) {
                // A cell written after the block was set replaces the block's number copied above,
                // so this pass has to follow the copy.
                if (table.written(c, r))
                    m(r - layout.first_row + 1, j) = static_cast<T>(sheet_value(table, c, r, reading));
            }
        }
        return m;
    }
    for (int j = 1; j <= columns; ++j) {
        for (int i = 1; i <= rows; ++i) {
            m(i, j) =
                static_cast<T>(sheet_value(table, layout.first_column + j - 1, layout.first_row + i - 1, reading));
        }
    }
    return m;
}

}  // namespace

tsmat read_sheet(const tstringdb& table, const SheetLayout& layout, int nr, int nc, const SheetReading& reading) {
    return read_cells<tsmat>(table, layout, nr, nc, reading);
}

tdmat read_sheet_exactly(const tstringdb& table, const SheetLayout& layout, int nr, int nc,
                         const SheetReading& reading) {
    tdmat m = read_cells<tdmat>(table, layout, nr, nc, reading);
    for (int i = 1; i <= m.nr(); ++i) {
        // Comparisons with the 1e37 limit are false for a NaN, so that rule lets it through and it
        // is replaced here.
        for (double& x : m.row(i)) x = std::isnan(x) ? missing : x;
    }
    return m;
}

namespace {

tstrvec read_labels(int n, SheetLabels which, const std::function<std::string(int)>& text) {
    tstrvec labels;
    bool any = false;
    for (int k = 1; k <= n; ++k) {
        labels.append(text(k));
        any = any || !labels[k].empty();
    }
    // It is all or nothing: "", "x", "" gives three labels, so that each keeps its position, while
    // three empty texts give an empty list.
    return which == SheetLabels::any_text && !any ? tstrvec() : labels;
}

}  // namespace

tstrvec read_row_labels(const tstringdb& table, const SheetLayout& layout, int n, SheetLabels which) {
    return read_labels(n, which, [&](int i) { return table.getvalue(layout.label_column, layout.first_row + i - 1); });
}

tstrvec read_column_labels(const tstringdb& table, const SheetLayout& layout, int n, SheetLabels which) {
    return read_labels(n, which, [&](int j) { return table.getvalue(layout.first_column + j - 1, layout.label_row); });
}

void worksheet_to_table(const Worksheet& sheet, tstringdb& table, int c, int r) {
    // The table is widened to fit the sheet's whole extent but never cut down, so cells beyond the
    // sheet remain.
    table.setrowcount(std::max(table.rowcount(), r + sheet.rows()));
    table.setcolcount(std::max(table.colcount(), c + sheet.columns()));
    // The cells with a value alone, so that one value far from the others costs one cell and not the block between.
    std::int64_t done = 0;
    sheet.for_each_value([&](int row, int column) {
        // The kind is stored beside the text; table_to_worksheet asks for it again when cells go
        // out as they were read.
        table.set_read_value(c + column, r + row, sheet_text(sheet, row, column), sheet.kind(row, column));
        if (++done % 4096 == 0) checkpoint();
    });
}

namespace {

/// A text that a workbook gave as a value of this kind, as that value. False for a cell written since.
bool put_as_read(Worksheet& sheet, int row, int column, const std::string& text, SheetValue kind) {
    switch (kind) {
        case SheetValue::number:
            // A number's text that does not parse returns false, and the caller then judges the
            // cell by its text alone.
            if (const std::optional<double> x = parse_real(text)) {
                sheet.set_number(row, column, *x);
                return true;
            }
            return false;
        case SheetValue::text: sheet.set_text(row, column, text); return true;
        case SheetValue::boolean: sheet.set_boolean(row, column, text == "TRUE"); return true;
        case SheetValue::error: sheet.set_error(row, column, text); return true;
        case SheetValue::empty: break;
    }
    return false;
}

}  // namespace

Worksheet table_to_worksheet(const tstringdb& table, int c, int r, std::string name, SheetCells cells) {
    Worksheet sheet(std::move(name));
    // A start beyond the table's counts gives an empty sheet instead of a negative size.
    sheet.resize(std::max(table.rowcount() - r, 0), std::max(table.colcount() - c, 0));
    for (int row = r; row < table.rowcount(); ++row) {
        checkpoint();
        for (int column = c; column < table.colcount(); ++column) {
            // Held numbers are settled first, so the kind that a workbook gave is consulted only
            // for texts.
            if (const std::optional<float> x = table.held(column, row)) {
                // The number its text stands for, so that 0.1 stays 0.1 and not the single's nearest double.
                sheet.set_number(row - r, column - c, parse_real(single_text(*x)).value_or(*x));
                continue;
            }
            const std::string text = table.getvalue(column, row);
            // An empty cell is not written at all, though it still counts in the size set above.
            if (text.empty()) continue;
            // This has to come before the number test below, which would turn a workbook's text
            // "12" into a number.
            if (cells == SheetCells::as_read &&
                put_as_read(sheet, row - r, column - c, text, table.read_kind(column, row)))
                continue;
            // The text must survive the round trip: "007" parses as 7, whose own text is "7", so
            // the cell stays a text and keeps its zeros.
            if (const std::optional<double> x = parse_real(text); x && FloatToStr(*x) == text) {
                sheet.set_number(row - r, column - c, *x);
            } else {
                sheet.set_text(row - r, column - c, text);
            }
        }
    }
    return sheet;
}

std::string first_error_cell(const Worksheet& sheet) {
    // Rows form the outer loop, so an error in B1 is reported before one in A2.
    for (int row = 0; row < sheet.rows(); ++row) {
        for (int column = 0; column < sheet.columns(); ++column) {
            if (sheet.kind(row, column) == SheetValue::error) return cell_reference(row, column);
        }
    }
    return {};
}

}  // namespace kovalt

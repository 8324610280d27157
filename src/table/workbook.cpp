/*
 * Holds worksheets in memory and moves whole workbooks between them and files. A Worksheet keeps
 * its cells in a row-major block or, once they lie too far apart, in a map by position; setters go
 * through put, which finds room with place and keeps the count of values that decides between the
 * two forms. Cells refer to their texts by index into a list of the sheet. Reading looks at a
 * file's first bytes to choose the xlsx or xls reader, which returns filled worksheets. Writing
 * sends the values through libxlsxwriter into a staged file that is committed last.
 */
#include "table/workbook.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>

#include <fmt/format.h>
#include <xlsxwriter.h>

#include "base/number_text.h"
#include "platform/apart.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "table/workbook_readers.h"
#include "table/xlsx_escapes.h"

namespace kovalt {

namespace {

/// A sheet keeps a block of cells while it is small or while about one cell in four of it holds a value.
bool worth_a_block(std::int64_t cells, std::int64_t values) { return cells <= (1 << 16) + 4 * values; }

}  // namespace

// Cells inside both the old and the new bounds keep their values; the others are dropped. Counts
// beyond what a worksheet can have are clamped without an error, unlike in place, which throws.
void Worksheet::resize(int rows, int columns) {
    rows = std::clamp(rows, 0, most_sheet_rows);
    columns = std::clamp(columns, 0, most_sheet_columns);
    if (sparse_) {
        // A key is the row times most_sheet_columns plus the column, so the quotient gives the row
        // and the remainder the column.
        std::erase_if(scattered_, [&](const auto& entry) {
            return entry.first / most_sheet_columns >= rows || entry.first % most_sheet_columns >= columns;
        });
        values_ = std::ssize(scattered_);
    } else if (columns == columns_) {
        // With the same column count every cell keeps its offset, so rows are simply added or cut
        // at the end.
        cells_.resize(std::size_t(rows) * columns);
    } else {
        std::vector<Cell> cells(std::size_t(rows) * columns);
        const int kept_rows = std::min(rows, rows_), kept_columns = std::min(columns, columns_);
        for (int r = 0; r < kept_rows; ++r) {
            // Another column count moves each row: from 3 to 4 columns, row 2 goes from offset 6
            // to offset 8.
            std::copy_n(cells_.begin() + std::ptrdiff_t(r) * columns_, kept_columns,
                        cells.begin() + std::ptrdiff_t(r) * columns);
        }
        cells_ = std::move(cells);
    }
    // Growth adds only empty cells, so the count is taken again only when the block lost some.
    // This has to come before rows_ and columns_ take their new values, because it compares with
    // the old ones.
    if (!sparse_ && (rows < rows_ || columns < columns_)) {
        values_ = std::ranges::count_if(cells_, [](const Cell& cell) { return cell.kind != SheetValue::empty; });
    }
    rows_ = rows;
    columns_ = columns;
}

// Changes the sheet from the block to the map, which holds an entry only for a cell with a value.
// The row and column counts and values_ stay as they are.
void Worksheet::scatter() {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = cells_[std::size_t(r) * columns_ + c];
            // Row by row the keys only rise, so the end is the right hint for each insertion.
            if (cell.kind != SheetValue::empty) scattered_.emplace_hint(scattered_.end(), key(r, c), cell);
        }
    }
    cells_ = {};
    sparse_ = true;
}

// A null result means no cell outside the bounds or, in the map, no value. The block also hands
// out cells of kind empty, so a caller has to look at the kind even when it gets a cell.
const Worksheet::Cell* Worksheet::find(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
    if (sparse_) {
        const auto cell = scattered_.find(key(row, column));
        return cell == scattered_.end() ? nullptr : &cell->second;
    }
    return &cells_[std::size_t(row) * columns_ + column];
}

// Returns the cell to write into and extends the sheet to reach it. It leaves values_ alone; put
// adjusts that. The reference holds only until the sheet next changes its storage.
Worksheet::Cell& Worksheet::place(int row, int column) {
    if (row < 0 || column < 0 || row >= most_sheet_rows || column >= most_sheet_columns) {
        throw Error(fmt::format("The cell in row {}, column {} lies outside a worksheet.", row + 1, column + 1));
    }
    // The form is weighed only when the sheet has to grow, counting the value about to be added.
    // With one value at (0, 0), a second at (999, 999) would need a block of 1,000,000 cells
    // against a limit of 65,536 + 4 * 2, so the sheet goes over to the map.
    if (!sparse_ && (row >= rows_ || column >= columns_) &&
        !worth_a_block(std::int64_t{std::max(rows_, row + 1)} * std::max(columns_, column + 1), values_ + 1)) {
        scatter();
    }
    if (sparse_) {
        rows_ = std::max(rows_, row + 1);
        columns_ = std::max(columns_, column + 1);
        // A missing entry is created empty here; put removes it again if nothing is stored in it.
        return scattered_[key(row, column)];
    }
    // A new column shifts all rows, so resize lays out the block anew, together with any new row.
    if (column >= columns_) {
        resize(std::max(rows_, row + 1), column + 1);
    } else if (row >= rows_) {
        // The vector's geometric growth makes filling a sheet row by row cost what its cells cost.
        cells_.resize(std::size_t(row + 1) * columns_);
        rows_ = row + 1;
    }
    return cells_[std::size_t(row) * columns_ + column];
}

void Worksheet::put(int row, int column, const Cell& cell) {
    Cell& held = place(row, column);
    // Only a change between empty and filled counts: a value into an empty cell adds 1, clearing a
    // filled one takes 1 away, and a number over a text adds 0. It must run before held is
    // overwritten.
    values_ += int(cell.kind != SheetValue::empty) - int(held.kind != SheetValue::empty);
    held = cell;
    // The erasure comes last because held refers to that very entry. It keeps empty cells out of
    // the map, whose size resize takes as the count of values.
    if (sparse_ && cell.kind == SheetValue::empty) scattered_.erase(key(row, column));
}

SheetValue Worksheet::kind(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell ? cell->kind : SheetValue::empty;
}

// A boolean reads as 1 or 0. Since 0 also stands for a text, an error or no cell, only kind can
// tell these apart.
double Worksheet::number(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell && (cell->kind == SheetValue::number || cell->kind == SheetValue::boolean) ? cell->number : 0;
}

// The view points into the sheet's own texts and must not outlive the sheet.
std::string_view Worksheet::text(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell && (cell->kind == SheetValue::text || cell->kind == SheetValue::error) ? texts_[cell->text]
                                                                                       : std::string_view();
}

std::uint32_t Worksheet::text_index(std::string_view text) {
    // The last text is often the one repeated, as when a reader hands over its shared texts in order.
    if (!texts_.empty() && texts_.back() == text) return std::uint32_t(texts_.size() - 1);
    // Only the last text is compared, so one text may be held more than once: "a", "b", "a" get
    // the indexes 0, 1 and 2.
    texts_.emplace_back(text);
    return std::uint32_t(texts_.size() - 1);
}

// The 0 in the place of the text index is never looked up, because text() checks the kind first.
void Worksheet::set_number(int row, int column, double x) { put(row, column, {x, 0, SheetValue::number}); }
void Worksheet::set_text(int row, int column, std::string_view text) {
    put(row, column, {0, text_index(text), SheetValue::text});
}
void Worksheet::set_boolean(int row, int column, bool value) {
    put(row, column, {value ? 1.0 : 0.0, 0, SheetValue::boolean});
}
void Worksheet::set_error(int row, int column, std::string_view text) {
    put(row, column, {0, text_index(text), SheetValue::error});
}
void Worksheet::set_empty(int row, int column) {
    // Asking find first keeps the clearing of a cell outside the bounds from extending the sheet,
    // as place would do.
    if (find(row, column)) put(row, column, {});
}

void Worksheet::trim() {
    int last_row = -1, last_column = -1;
    for_each_value([&](int r, int c) {
        // This relies on for_each_value going through the rows in rising order; columns start over
        // in each row and need the maximum. A sheet without values ends with -1 for both and
        // shrinks to 0 by 0.
        last_row = r;
        last_column = std::max(last_column, c);
    });
    resize(last_row + 1, last_column + 1);
}

bool is_error_literal(std::string_view text) {
    constexpr std::string_view literals[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
    return std::ranges::find(literals, text) != std::end(literals);
}

std::string sheet_text(const Worksheet& sheet, int row, int column) {
    switch (sheet.kind(row, column)) {
        case SheetValue::number: return FloatToStr(sheet.number(row, column));
        case SheetValue::boolean: return sheet.number(row, column) != 0 ? "TRUE" : "FALSE";
        case SheetValue::text:
        case SheetValue::error: return std::string(sheet.text(row, column));
        case SheetValue::empty: break;
    }
    return {};
}

namespace {

/// The longest start of the text that a workbook counts as at most `units` characters: it counts in UTF-16.
std::u32string cut_to_units(std::u32string text, std::size_t units) {
    std::size_t used = 0, kept = 0;
    for (; kept < text.size(); ++kept) {
        // A code point above 0xFFFF takes two units in UTF-16. With a limit of 31, 30 letters and
        // one such character make 32, so the character is left out whole and 30 letters remain.
        used += text[kept] > 0xFFFF ? 2 : 1;
        if (used > units) break;
    }
    text.resize(kept);
    return text;
}

}  // namespace

// Returns one name for each wanted one, in the same order, and makes them differ even when case is
// ignored.
std::vector<std::string> allowed_sheet_names(std::span<const std::string> wanted) {
    constexpr std::size_t longest = 31;
    constexpr std::u32string_view refused = U"/\\?*[]:";
    // Excel reserves this name, so it counts as taken from the start: a sheet wanted as "history"
    // becomes "history (2)".
    std::set<std::string> taken{fold_case("History")};
    std::vector<std::string> names;
    names.reserve(wanted.size());
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        // An unnamed sheet is called after its position, the third "Sheet3", which also gives
        // front and back below a character to look at.
        std::u32string name = to_code_points(wanted[k].empty() ? fmt::format("Sheet{}", k + 1) : wanted[k]);
        for (char32_t& c : name) {
            if (refused.find(c) != std::u32string_view::npos) c = U'_';
        }
        if (name.front() == U'\'') name.front() = U'_';
        name = cut_to_units(std::move(name), longest);
        // The end is checked after the cut, because the cut can bring an apostrophe from the
        // middle to the end.
        if (name.back() == U'\'') name.back() = U'_';
        std::string text = from_code_points(name);
        for (int number = 2; taken.contains(fold_case(text)); ++number) {
            const std::u32string suffix = to_code_points(fmt::format(" ({})", number));
            // Each try starts from the full name and leaves room for its suffix: " (2)" leaves 27
            // units for the name, " (10)" leaves 26.
            text = from_code_points(cut_to_units(name, longest - suffix.size()) + suffix);
        }
        taken.insert(fold_case(text));
        names.push_back(std::move(text));
    }
    return names;
}

std::string cell_reference(int row, int column) {
    std::string letters;
    // The letters count from A = 1 and have no zero, hence the c - 1. Column 27 starts as 28: 27 %
    // 26 = 1 gives B, then 27 / 26 = 1 gives A in front, so row 0 there is "AB1".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

namespace {

enum class WorkbookKind { xlsx, xls };

/// The kind of workbook that the file's first bytes announce.
WorkbookKind kind_of(std::string_view path, const std::string& name) {
    InputFile file(name);
    char magic[8] = {};
    // A file shorter than 8 bytes is read as far as it goes, and the tests of head keep it from
    // being compared beyond its end.
    const auto head = std::min<std::int64_t>(file.size(), sizeof magic);
    file.read_into(std::span(magic, std::size_t(head)));
    // The content decides, not the extension, so a workbook under the wrong extension still gets
    // its proper reader.
    if (head >= 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0) return WorkbookKind::xlsx;
    if (head == 8 && std::memcmp(magic, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) return WorkbookKind::xls;
    throw FileError(fmt::format("{} is no workbook that can be read.", path));
}

/// A workbook without a sheet has nothing to read: it says so, whatever reads it.
void require_sheets(std::string_view path, const std::vector<std::string>& names) {
    if (names.empty()) throw FileError(fmt::format("{} holds no sheet.", path));
}

}  // namespace

WorkbookFile::WorkbookFile(std::string_view path) {
    std::string name = resolve_path(path);
    // The resolved name opens the file, while path, as the caller gave it, appears in the messages
    // here.
    reader_ = kind_of(path, name) == WorkbookKind::xlsx ? xlsx_reader(name, read_file(name)) : xls_reader(name);
    require_sheets(path, reader_->sheet_names());
}

WorkbookFile::~WorkbookFile() = default;

const std::vector<std::string>& WorkbookFile::sheet_names() const { return reader_->sheet_names(); }

Worksheet WorkbookFile::sheet(std::size_t k) const {
    if (k >= sheet_count()) throw Error(fmt::format("A workbook of {} sheets has no sheet {}.", sheet_count(), k + 1));
    // A span over k alone asks the reader for just this sheet. k counts from 0, the message above
    // from 1.
    return std::move(reader_->sheets(std::span(&k, 1)).front());
}

Workbook WorkbookFile::whole() const {
    // All indexes go to the reader in one call, in rising order, so the sheets keep the order of
    // sheet_names.
    std::vector<std::size_t> all(sheet_count());
    std::iota(all.begin(), all.end(), std::size_t{0});
    return Workbook{reader_->sheets(all)};
}

Workbook Workbook::read(std::string_view path) { return WorkbookFile(path).whole(); }

// Lists the names without building worksheets, but refuses an unknown kind of file and a workbook
// without sheets just as WorkbookFile does.
std::vector<std::string> Workbook::sheet_names(std::string_view path) {
    const std::string name = resolve_path(path);
    std::vector<std::string> names =
        kind_of(path, name) == WorkbookKind::xlsx ? xlsx_sheet_names(name, read_file(name)) : xls_sheet_names(name);
    require_sheets(path, names);
    return names;
}

namespace {

void check(lxw_error error, std::string_view path) {
    if (error != LXW_NO_ERROR) throw FileError(fmt::format("Cannot write {}: {}.", path, lxw_strerror(error)));
}

// Writes to staging; path serves only the messages, so that they name the file the user asked for.
void write_book(const Workbook& workbook, const std::string& staging, std::string_view path) {
    // With constant_memory the library flushes each row once a later one begins, so cells must
    // arrive in rising row order. use_zip64 allows files beyond the 4 GB limit of plain ZIP.
    lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = LXW_TRUE};
    lxw_workbook* book = workbook_new_opt(staging.c_str(), &options);
    if (!book) throw FileError(fmt::format("Cannot write {}.", path));
    try {
        const auto add_sheet = [&](const std::string& name) {
            const std::string written = escaped_xlsx_text(name);
            // A null name lets the library give its own default name.
            lxw_worksheet* sheet = workbook_add_worksheet(book, name.empty() ? nullptr : written.c_str());
            if (!sheet)
                throw FileError(fmt::format("Cannot write {}: the sheet name \"{}\" is not allowed.", path, name));
            return sheet;
        };
        // A workbook file needs at least one sheet, so an empty Workbook still gets one.
        if (workbook.sheets.empty()) add_sheet("Sheet1");
        for (const Worksheet& sheet : workbook.sheets) {
            lxw_worksheet* out = add_sheet(sheet.name);
            sheet.for_each_value([&](int r, int c) {
                switch (sheet.kind(r, c)) {
                    case SheetValue::empty: break;
                    case SheetValue::number:
                        check(worksheet_write_number(out, r, c, sheet.number(r, c), nullptr), path);
                        break;
                    case SheetValue::boolean:
                        check(worksheet_write_boolean(out, r, c, sheet.number(r, c) != 0, nullptr), path);
                        break;
                    case SheetValue::error:
                        // No cell of an error value can be written, but a formula of it alone with its text as the
                        // result stands for one: spreadsheet programs show the error and this reader reads it.
                        if (const std::string text(sheet.text(r, c)); is_error_literal(text)) {
                            // Only the fixed literals of is_error_literal get here, so no other
                            // text of a sheet is written as a formula.
                            check(worksheet_write_formula_str(out, r, c, text.c_str(), nullptr, text.c_str()), path);
                            break;
                        }
                        // An error whose text is not one of the literals is written as a plain
                        // string.
                        [[fallthrough]];
                    case SheetValue::text:
                        // A cell that the library refuses, such as one with an overlong text, ends
                        // the whole write through check.
                        check(worksheet_write_string(out, r, c,
                                                     escaped_xlsx_text(std::string(sheet.text(r, c))).c_str(), nullptr),
                              path);
                        break;
                }
            });
        }
    } catch (...) {
        // Closing is what frees the book. Its result is ignored here, because the exception under
        // way already tells what went wrong.
        workbook_close(book);
        throw;
    }
    // The library assembles the file only on closing, so a full disk may first show here. The call
    // stands outside the try block, so a failure cannot close the book a second time.
    check(workbook_close(book), path);
}

}  // namespace

void Workbook::write(std::string_view path) const {
    StagedFile staged(look_to_save(path));
    const std::string into = staged.name_for_writers();
    // The library writes and compresses a large book in calls that never poll, so a process of its own writes it, and
    // STOP ends that process.
    static_cast<void>(computed_apart([&] {
        // The result is the staged file itself, so the returned text is empty and gets ignored.
        write_book(*this, into, path);
        return std::string();
    }));
    // An exception above skips this step, so the staged file is committed only after a complete
    // write.
    staged.commit();
}

}  // namespace kovalt

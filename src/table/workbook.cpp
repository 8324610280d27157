#include "table/workbook.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "base/number_text.h"
#include "base/strings.h"
#include "platform/apart.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "table/biff_records.h"
#include "table/workbook_readers.h"
#include "table/xlsx_escapes.h"

namespace kovalt {

namespace {

/// A sheet keeps a block of cells while it is small or while about one cell in four of it holds a value.
bool worth_a_block(std::int64_t cells, std::int64_t values) { return cells <= (1 << 16) + 4 * values; }

}  // namespace

void Worksheet::resize(int rows, int columns) {
    rows = std::clamp(rows, 0, most_sheet_rows);
    columns = std::clamp(columns, 0, most_sheet_columns);
    if (sparse_) {
        std::erase_if(scattered_, [&](const auto& entry) {
            return entry.first / most_sheet_columns >= rows || entry.first % most_sheet_columns >= columns;
        });
        values_ = std::ssize(scattered_);
    } else if (columns == columns_) {
        cells_.resize(std::size_t(rows) * columns);
    } else {
        std::vector<Cell> cells(std::size_t(rows) * columns);
        const int kept_rows = std::min(rows, rows_), kept_columns = std::min(columns, columns_);
        for (int r = 0; r < kept_rows; ++r) {
            std::copy_n(cells_.begin() + std::ptrdiff_t(r) * columns_, kept_columns,
                        cells.begin() + std::ptrdiff_t(r) * columns);
        }
        cells_ = std::move(cells);
    }
    if (!sparse_ && (rows < rows_ || columns < columns_)) {
        values_ = std::ranges::count_if(cells_, [](const Cell& cell) { return cell.kind != SheetValue::empty; });
    }
    rows_ = rows;
    columns_ = columns;
}

void Worksheet::scatter() {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = cells_[std::size_t(r) * columns_ + c];
            if (cell.kind != SheetValue::empty) scattered_.emplace_hint(scattered_.end(), key(r, c), cell);
        }
    }
    cells_ = {};
    sparse_ = true;
}

const Worksheet::Cell* Worksheet::find(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
    if (sparse_) {
        const auto cell = scattered_.find(key(row, column));
        return cell == scattered_.end() ? nullptr : &cell->second;
    }
    return &cells_[std::size_t(row) * columns_ + column];
}

Worksheet::Cell& Worksheet::place(int row, int column) {
    if (row < 0 || column < 0 || row >= most_sheet_rows || column >= most_sheet_columns) {
        throw Error(fmt::format("The cell in row {}, column {} lies outside a worksheet.", row + 1, column + 1));
    }
    if (!sparse_ && (row >= rows_ || column >= columns_) &&
        !worth_a_block(std::int64_t{std::max(rows_, row + 1)} * std::max(columns_, column + 1), values_ + 1)) {
        scatter();
    }
    if (sparse_) {
        rows_ = std::max(rows_, row + 1);
        columns_ = std::max(columns_, column + 1);
        return scattered_[key(row, column)];
    }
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
    values_ += int(cell.kind != SheetValue::empty) - int(held.kind != SheetValue::empty);
    held = cell;
    if (sparse_ && cell.kind == SheetValue::empty) scattered_.erase(key(row, column));
}

SheetValue Worksheet::kind(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell ? cell->kind : SheetValue::empty;
}

double Worksheet::number(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell && (cell->kind == SheetValue::number || cell->kind == SheetValue::boolean) ? cell->number : 0;
}

std::string_view Worksheet::text(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell && (cell->kind == SheetValue::text || cell->kind == SheetValue::error) ? texts_[cell->text]
                                                                                       : std::string_view();
}

std::uint32_t Worksheet::text_index(std::string_view text) {
    // The last text is often the one repeated, as when a reader hands over its shared texts in order.
    if (!texts_.empty() && texts_.back() == text) return std::uint32_t(texts_.size() - 1);
    texts_.emplace_back(text);
    return std::uint32_t(texts_.size() - 1);
}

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
    if (find(row, column)) put(row, column, {});
}

void Worksheet::trim() {
    int last_row = -1, last_column = -1;
    for_each_value([&](int r, int c) {
        last_row = r;
        last_column = std::max(last_column, c);
    });
    resize(last_row + 1, last_column + 1);
}

bool is_date_format(std::string_view code) {
    bool quoted = false;
    for (std::size_t k = 0; k < code.size(); ++k) {
        const char c = code[k];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        switch (c) {
            case '"': quoted = true; break;
            // The next character stands for itself, or only for its width.
            case '\\':
            case '_':
            case '*': ++k; break;
            case '[': {
                const std::size_t end = code.find(']', k);
                const std::string_view inside = code.substr(k + 1, end == code.npos ? code.npos : end - k - 1);
                // An elapsed time, as [h]; a colour, a condition or a locale shows none.
                if (!inside.empty() && inside.find_first_not_of("hHmMsS") == code.npos) return true;
                if (end == code.npos) return false;
                k = end;
                break;
            }
            case 'd':
            case 'D':
            case 'm':
            case 'M':
            case 'y':
            case 'Y':
            case 'h':
            case 'H':
            case 's':
            case 'S': return true;
            default: break;
        }
    }
    return false;
}

bool is_date_format(int builtin) {
    return (builtin >= 14 && builtin <= 22) || (builtin >= 27 && builtin <= 36) || (builtin >= 45 && builtin <= 47) ||
           (builtin >= 50 && builtin <= 58);
}

std::string left_out_of_values(const Workbook& book) {
    std::vector<std::string> hidden;
    std::int64_t formulas = 0, dates = 0;
    for (const Worksheet& sheet : book.sheets) {
        if (sheet.hidden) hidden.push_back(sheet.name);
        formulas += sheet.formulas, dates += sheet.dates;
    }
    const auto counted = [](std::int64_t n, std::string_view one, std::string_view several) {
        return fmt::format("{} {}", n, n == 1 ? one : several);
    };
    std::vector<std::string> parts;
    if (book.sheets_without_cells > 0) {
        parts.push_back(counted(book.sheets_without_cells, "sheet of a chart, a dialog or macros, which would go",
                                "sheets of charts, dialogs or macros, which would go"));
    }
    if (!hidden.empty()) {
        parts.push_back(fmt::format("the hidden {} {}, which would show", hidden.size() == 1 ? "sheet" : "sheets",
                                    fmt::join(hidden, ", ")));
    }
    if (formulas > 0)
        parts.push_back(
            counted(formulas, "formula, which would be its value", "formulas, which would be their values"));
    if (dates > 0)
        parts.push_back(counted(dates, "date or time, which would be a plain number",
                                "dates or times, which would be plain numbers"));
    if (parts.size() < 2) return parts.empty() ? std::string() : parts.front();
    const std::string last = std::move(parts.back());
    parts.pop_back();
    return fmt::format("{}; and {}", fmt::join(parts, "; "), last);
}

bool is_error_literal(std::string_view text) {
    return std::ranges::find(biff::error_values, text, &biff::ErrorValue::text) != std::end(biff::error_values);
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
        used += text[kept] > 0xFFFF ? 2 : 1;
        if (used > units) break;
    }
    text.resize(kept);
    return text;
}

}  // namespace

std::vector<std::string> allowed_sheet_names(std::span<const std::string> wanted) {
    constexpr std::size_t longest = 31;
    constexpr std::u32string_view refused = U"/\\?*[]:";
    std::set<std::string> taken{fold_case("History")};
    std::vector<std::string> names;
    names.reserve(wanted.size());
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        std::u32string name = to_code_points(wanted[k].empty() ? fmt::format("Sheet{}", k + 1) : wanted[k]);
        for (char32_t& c : name) {
            if (refused.find(c) != std::u32string_view::npos) c = U'_';
        }
        if (name.front() == U'\'') name.front() = U'_';
        name = cut_to_units(std::move(name), longest);
        if (name.back() == U'\'') name.back() = U'_';
        std::string text = from_code_points(name);
        for (int number = 2; taken.contains(fold_case(text)); ++number) {
            const std::u32string suffix = to_code_points(fmt::format(" ({})", number));
            text = from_code_points(cut_to_units(name, longest - suffix.size()) + suffix);
        }
        taken.insert(fold_case(text));
        names.push_back(std::move(text));
    }
    return names;
}

std::string cell_reference(int row, int column) {
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

namespace {

enum class WorkbookKind { xlsx, xls };

/// The kind of workbook that the file's first bytes announce.
WorkbookKind kind_of(std::string_view path, const std::string& name) {
    InputFile file(name);
    char magic[8] = {};
    const auto head = std::min<std::int64_t>(file.size(), sizeof magic);
    file.read_into(std::span(magic, std::size_t(head)));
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
    reader_ = kind_of(path, name) == WorkbookKind::xlsx ? xlsx_reader(name, read_file(name)) : xls_reader(name);
    require_sheets(path, reader_->sheet_names());
}

WorkbookFile::~WorkbookFile() = default;

const std::vector<std::string>& WorkbookFile::sheet_names() const { return reader_->sheet_names(); }

Worksheet WorkbookFile::sheet(std::size_t k) const {
    if (k >= sheet_count()) throw Error(fmt::format("A workbook of {} sheets has no sheet {}.", sheet_count(), k + 1));
    return std::move(reader_->sheets(std::span(&k, 1)).front());
}

Workbook WorkbookFile::whole() const {
    std::vector<std::size_t> all(sheet_count());
    std::iota(all.begin(), all.end(), std::size_t{0});
    return Workbook{reader_->sheets(all), reader_->sheets_without_cells()};
}

Workbook Workbook::read(std::string_view path) { return WorkbookFile(path).whole(); }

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

/// The cells of error values that write_book wrote as formulas with a text result get the error value as their
/// result, in the parts of these sheets (from 0). Such a formula is written for nothing else, since texts are
/// written as texts. The staged file has no name of its own to replace, so the archive is mended in memory and
/// written over it.
void mark_error_results(const std::string& staging, std::string_view path, const std::vector<std::size_t>& sheets) {
    const auto refuse = [&] { return FileError(fmt::format("Cannot write {}.", path)); };
    std::string bytes;
    {
        std::ifstream in(staging, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!in && !in.eof()) throw refuse();
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (!buffer) throw refuse();
    zip_source_keep(buffer);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> owned(buffer, zip_source_free);
    zip_t* archive = zip_open_from_source(buffer, 0, nullptr);
    if (!archive) throw refuse();
    // libzip reads the new parts when the archive closes.
    std::vector<std::string> parts;
    parts.reserve(sheets.size());
    bool mended = true;
    for (const std::size_t k : sheets) {
        const std::string name = fmt::format("xl/worksheets/sheet{}.xml", k + 1);
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_file_t* file = nullptr;
        if (zip_stat(archive, name.c_str(), 0, &stat) != 0 || !(file = zip_fopen_index(archive, stat.index, 0))) {
            mended = false;
            break;
        }
        std::string part(std::size_t(stat.size), '\0');
        const bool whole = zip_fread(file, part.data(), stat.size) == zip_int64_t(stat.size);
        zip_fclose(file);
        if (!whole) {
            mended = false;
            break;
        }
        for (const biff::ErrorValue& value : biff::error_values) {
            part = replace_all(part, fmt::format(R"(t="str"><f>{0}</f><v>{0}</v>)", value.text),
                               fmt::format(R"(t="e"><f>{0}</f><v>{0}</v>)", value.text));
        }
        const std::string& kept = parts.emplace_back(std::move(part));
        zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
        if (!source || zip_file_replace(archive, stat.index, source, 0) != 0) {
            if (source) zip_source_free(source);
            mended = false;
            break;
        }
    }
    if (!mended || zip_close(archive) != 0) {
        zip_discard(archive);
        throw refuse();
    }
    // The mended archive is what the buffer now holds.
    std::string out;
    if (zip_source_open(buffer) != 0) throw refuse();
    char chunk[1 << 16];
    for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) out.append(chunk, std::size_t(n));
    zip_source_close(buffer);
    std::ofstream into(staging, std::ios::binary | std::ios::trunc);
    into.write(out.data(), std::streamsize(out.size()));
    if (!into.flush()) throw refuse();
}

void write_book(const Workbook& workbook, const std::string& staging, std::string_view path) {
    std::vector<std::size_t> with_errors;
    lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = LXW_TRUE};
    lxw_workbook* book = workbook_new_opt(staging.c_str(), &options);
    if (!book) throw FileError(fmt::format("Cannot write {}.", path));
    try {
        const auto add_sheet = [&](const std::string& name) {
            const std::string written = escaped_xlsx_text(name);
            lxw_worksheet* sheet = workbook_add_worksheet(book, name.empty() ? nullptr : written.c_str());
            if (!sheet)
                throw FileError(fmt::format("Cannot write {}: the sheet name \"{}\" is not allowed.", path, name));
            return sheet;
        };
        if (workbook.sheets.empty()) add_sheet("Sheet1");
        for (std::size_t k = 0; k < workbook.sheets.size(); ++k) {
            const Worksheet& sheet = workbook.sheets[k];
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
                        // The library has no cell of an error value: a formula of the error alone stands for one,
                        // whose result mark_error_results makes the error itself.
                        if (const std::string text(sheet.text(r, c)); is_error_literal(text)) {
                            check(worksheet_write_formula_str(out, r, c, text.c_str(), nullptr, text.c_str()), path);
                            if (with_errors.empty() || with_errors.back() != k) with_errors.push_back(k);
                            break;
                        }
                        [[fallthrough]];
                    case SheetValue::text:
                        check(worksheet_write_string(out, r, c,
                                                     escaped_xlsx_text(std::string(sheet.text(r, c))).c_str(), nullptr),
                              path);
                        break;
                }
            });
        }
    } catch (...) {
        workbook_close(book);
        throw;
    }
    check(workbook_close(book), path);
    if (!with_errors.empty()) mark_error_results(staging, path, with_errors);
}

}  // namespace

void Workbook::write(std::string_view path) const {
    StagedFile staged(look_to_save(path));
    const std::string into = staged.name_for_writers();
    // The library writes and compresses a large book in calls that never poll, so a process of its own writes it, and
    // STOP ends that process.
    static_cast<void>(computed_apart([&] {
        write_book(*this, into, path);
        return std::string();
    }));
    staged.commit();
}

}  // namespace kovalt

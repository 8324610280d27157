#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include <fmt/format.h>
#include <freexl.h>
#include <gsf/gsf.h>
#include <unistd.h>

#include "base/settings.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "table/workbook_readers.h"

namespace kovalt {
namespace {

// BIFF8 records that matter here.
constexpr std::uint16_t bof = 0x0809, eof = 0x000A, dimension = 0x0200, formula = 0x0006, string_result = 0x0207,
                        number_cell = 0x0203, rk_cell = 0x027E, rk_cells = 0x00BD;

std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t(u16(p)) | std::uint32_t(u16(p + 2)) << 16; }

/// The cached result of a formula cell.
struct FormulaResult {
    int row, column;
    SheetValue kind;
    double number;
    std::string text;
};

struct SheetRecords {
    std::vector<FormulaResult> results;
};

[[noreturn]] void refuse(std::string_view path, std::string_view why) {
    throw FileError(fmt::format("{} {}.", path, why));
}

std::string error_text(std::uint8_t code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
    }
}

void append_utf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | code >> 6), text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | code >> 12), text += char(0x80 | (code >> 6 & 0x3F)), text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | code >> 18), text += char(0x80 | (code >> 12 & 0x3F));
        text += char(0x80 | (code >> 6 & 0x3F)), text += char(0x80 | (code & 0x3F));
    }
}

/// A BIFF8 string of a STRING record: its count of characters, a flag for two bytes each, then the characters.
std::string unicode_string(const std::uint8_t* body, std::size_t length) {
    const std::size_t count = u16(body);
    const bool wide = body[2] & 1;
    const std::uint8_t* p = body + 3;
    const std::size_t available = (length - 3) / (wide ? 2 : 1);
    std::string text;
    for (std::size_t i = 0; i < std::min(count, available); ++i) {
        std::uint32_t code = wide ? u16(p + 2 * i) : p[i];
        if (wide && code >= 0xD800 && code < 0xDC00 && i + 1 < std::min(count, available)) {
            const std::uint32_t low = u16(p + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), ++i;
        }
        if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;
        append_utf8(text, code);
    }
    return text;
}

/// The workbook stream of the compound document, whole.
std::string workbook_stream(std::string_view path) {
    static const bool initialised = (gsf_init(), true);
    (void)initialised;
    GError* error = nullptr;
    std::unique_ptr<GsfInput, decltype(&g_object_unref)> file(gsf_input_stdio_new(std::string(path).c_str(), &error),
                                                              &g_object_unref);
    if (error) g_error_free(error), error = nullptr;
    if (!file) refuse(path, "cannot be read");
    const gsf_off_t file_size = gsf_input_size(file.get());
    GsfInfile* opened = gsf_infile_msole_new(file.get(), &error);
    if (error) g_error_free(error);
    if (!opened) refuse(path, "is no readable workbook: its compound document is damaged");
    std::unique_ptr<GsfInfile, decltype(&g_object_unref)> document(opened, &g_object_unref);
    GsfInput* found = gsf_infile_child_by_name(document.get(), "Workbook");
    if (!found) {
        if (GsfInput* older = gsf_infile_child_by_name(document.get(), "Book")) {
            g_object_unref(older);
            refuse(path, "is a workbook older than the 97 version, which cannot be read");
        }
        refuse(path, "holds no workbook");
    }
    std::unique_ptr<GsfInput, decltype(&g_object_unref)> stream(found, &g_object_unref);
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > file_size) refuse(path, fmt::format("claims a workbook of {} bytes in {}", size, file_size));
    std::string bytes(std::size_t(size), '\0');
    if (size > 0 && !gsf_input_read(stream.get(), std::size_t(size), reinterpret_cast<guint8*>(bytes.data()))) {
        refuse(path, "has a damaged workbook stream");
    }
    return bytes;
}

/// Walks the records once: refuses sizes that the stream cannot account for, before the cells are read, and
/// collects the cached results of the formula cells, sheet by sheet.
std::vector<SheetRecords> scan(std::string_view path, std::string_view stream) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    const std::size_t size = stream.size();
    std::vector<SheetRecords> sheets;
    int depth = 0, substream = -1;
    FormulaResult* awaiting_text = nullptr;
    for (std::size_t at = 0; at + 4 <= size;) {
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (at + 4 + length > size) refuse(path, "has a damaged workbook stream: a record runs past its end");
        const std::uint8_t* body = bytes + at + 4;
        at += 4 + length;
        if (type == bof) {
            if (length < 4) refuse(path, "has a damaged workbook stream");
            if (depth++ == 0 && ++substream > 0) sheets.emplace_back();
            continue;
        }
        if (type == eof) {
            depth = std::max(depth - 1, 0);
            continue;
        }
        if (substream <= 0 || depth != 1) continue;
        SheetRecords& sheet = sheets.back();
        if (type == dimension && length >= 12) {
            const std::uint32_t last_row = u32(body + 4), last_column = u16(body + 10);
            if (last_row > std::uint32_t(most_sheet_rows) || last_column > std::uint32_t(most_sheet_columns) ||
                std::int64_t{last_row} * last_column > cells_allowed_for(std::int64_t(size))) {
                refuse(path, fmt::format("claims a sheet of {} x {} cells that its {} bytes cannot hold", last_row,
                                         last_column, size));
            }
        } else if (type == formula && length >= 20) {
            FormulaResult result{u16(body), u16(body + 2), SheetValue::number, 0, {}};
            const std::uint8_t* value = body + 6;
            if (u16(value + 6) == 0xFFFF) {
                switch (value[0]) {
                    case 0: result.kind = SheetValue::text; break;
                    case 1: result.kind = SheetValue::boolean, result.number = value[2] != 0; break;
                    case 2: result.kind = SheetValue::error, result.text = error_text(value[2]); break;
                    default: result.kind = SheetValue::empty; break;
                }
            } else {
                std::memcpy(&result.number, value, sizeof result.number);
            }
            sheet.results.push_back(std::move(result));
            awaiting_text = sheet.results.back().kind == SheetValue::text ? &sheet.results.back() : nullptr;
            continue;
        } else if (type == string_result && awaiting_text && length >= 3) {
            awaiting_text->text = unicode_string(body, length);
        }
        if (type != string_result) awaiting_text = nullptr;
    }
    return sheets;
}

/// The number that an RK value packs: an integer of 30 bits or the upper 30 bits of a double, perhaps a hundredth.
double rk_number(std::uint32_t rk) {
    double x = 0;
    if (rk & 2) {
        x = static_cast<std::int32_t>(rk) >> 2;
    } else {
        const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&x, &bits, sizeof x);
    }
    return rk & 1 ? x / 100 : x;
}

/// A cell of sheet `sheet` (from 0) whose stored number is wanted.
struct StoredCell {
    std::size_t sheet;
    int row, column;
    auto operator<=>(const StoredCell&) const = default;
};

/// Puts into each of the `wanted` cells (sorted) the number that its NUMBER or RK record stores. The cells reader
/// shows a cell formatted as a date or a time as text; its value is the serial number that the record holds.
void put_stored_numbers(std::string_view stream, std::span<const StoredCell> wanted, Workbook& book) {
    if (wanted.empty()) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    int depth = 0, substream = -1;
    const auto put = [&](int row, int column, double x) {
        const StoredCell cell{std::size_t(substream - 1), row, column};
        if (std::ranges::binary_search(wanted, cell)) book.sheets[cell.sheet].set_number(row, column, x);
    };
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (at + 4 + length > stream.size()) break;
        const std::uint8_t* body = bytes + at + 4;
        at += 4 + length;
        if (type == bof) {
            if (depth++ == 0) ++substream;
            continue;
        }
        if (type == eof) {
            depth = std::max(depth - 1, 0);
            continue;
        }
        if (substream <= 0 || depth != 1 || std::size_t(substream) > book.sheets.size()) continue;
        if (type == number_cell && length >= 14) {
            double x = 0;
            std::memcpy(&x, body + 6, sizeof x);
            put(u16(body), u16(body + 2), x);
        } else if (type == rk_cell && length >= 10) {
            put(u16(body), u16(body + 2), rk_number(u32(body + 6)));
        } else if (type == rk_cells && length >= 6) {
            const int row = u16(body), first = u16(body + 2);
            const int count = (length - 6) / 6;
            for (int k = 0; k < count; ++k) put(row, first + k, rk_number(u32(body + 4 + 6 * k + 2)));
        }
    }
}

/// A compound document of its own around a workbook stream, in the scratch folder, gone with this object. The cells
/// reader opens it in place of the file, so that it trusts no sizes but those of the stream in hand: a damaged
/// container cannot make it ask for more memory than the stream accounts for.
class FreshDocument {
public:
    FreshDocument(std::string_view path, std::string_view stream) {
        std::string pattern =
            join_path(settings.ScratchPath.empty() ? TempFolder() : settings.ScratchPath, "workbook-XXXXXX");
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0) refuse(path, "cannot be read: the scratch folder takes no file");
        ::close(descriptor);
        name_ = std::move(pattern);
        GError* error = nullptr;
        GsfOutput* file = gsf_output_stdio_new(name_.c_str(), &error);
        if (error) g_error_free(error);
        if (!file) refuse(path, "cannot be read: the scratch folder takes no file");
        GsfOutfile* document = gsf_outfile_msole_new(file);
        GsfOutput* workbook = gsf_outfile_new_child(document, "Workbook", FALSE);
        const bool written =
            gsf_output_write(workbook, stream.size(), reinterpret_cast<const guint8*>(stream.data())) &&
            gsf_output_close(workbook);
        g_object_unref(workbook);
        const bool closed = gsf_output_close(GSF_OUTPUT(document));
        g_object_unref(document);
        g_object_unref(file);
        if (!written || !closed) refuse(path, "cannot be read: the scratch folder takes no file");
    }
    ~FreshDocument() { ::unlink(name_.c_str()); }
    FreshDocument(const FreshDocument&) = delete;
    FreshDocument& operator=(const FreshDocument&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class FreeXLBook {
public:
    enum class Reading { cells, names };

    /// Refusals name `path`, the user's file.
    FreeXLBook(const std::string& file, std::string_view path, Reading reading = Reading::cells) {
        const int status =
            reading == Reading::cells ? freexl_open(file.c_str(), &handle_) : freexl_open_info(file.c_str(), &handle_);
        if (status != FREEXL_OK) {
            // What a failed opening left behind is released too.
            if (handle_) freexl_close(handle_);
            refuse(path, "is no readable workbook: its cells are damaged");
        }
    }
    ~FreeXLBook() { freexl_close(handle_); }
    FreeXLBook(const FreeXLBook&) = delete;
    FreeXLBook& operator=(const FreeXLBook&) = delete;
    const void* handle() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

}  // namespace

Workbook read_xls(std::string_view path) {
    const std::string stream = workbook_stream(path);
    std::vector<SheetRecords> records = scan(path, stream);
    const FreshDocument copy(path, stream);
    const FreeXLBook book(copy.name(), path);
    const auto need = [&](int status) {
        if (status != FREEXL_OK) refuse(path, "is no readable workbook: its cells are damaged");
    };
    unsigned int count = 0;
    need(freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count));
    Workbook result;
    std::vector<StoredCell> dates;
    for (unsigned int k = 0; k < count; ++k) {
        const char* name = nullptr;
        need(freexl_get_worksheet_name(book.handle(), static_cast<unsigned short>(k), &name));
        need(freexl_select_active_worksheet(book.handle(), static_cast<unsigned short>(k)));
        unsigned int rows = 0;
        unsigned short columns = 0;
        need(freexl_worksheet_dimensions(book.handle(), &rows, &columns));
        if (rows > unsigned(most_sheet_rows) || columns > most_sheet_columns ||
            std::int64_t{rows} * columns > cells_allowed_for(std::int64_t(stream.size()))) {
            refuse(path, fmt::format("claims a sheet of {} x {} cells that its {} bytes cannot hold", rows, columns,
                                     stream.size()));
        }
        Worksheet& sheet = result.sheets.emplace_back(name ? name : "");
        sheet.resize(int(rows), columns);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                need(freexl_get_cell_value(book.handle(), r, c, &value));
                switch (value.type) {
                    case FREEXL_CELL_INT: sheet.set_number(int(r), c, value.value.int_value); break;
                    case FREEXL_CELL_DOUBLE: sheet.set_number(int(r), c, value.value.double_value); break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME: dates.push_back({k, int(r), c}); [[fallthrough]];
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        if (value.value.text_value) sheet.set_text(int(r), c, value.value.text_value);
                        break;
                    default: break;
                }
            }
        }
    }
    put_stored_numbers(stream, dates, result);
    for (std::size_t k = 0; k < result.sheets.size(); ++k) {
        Worksheet& sheet = result.sheets[k];
        if (k < records.size()) {
            for (const FormulaResult& cell : records[k].results) {
                if (cell.row >= sheet.rows() || cell.column >= sheet.columns()) continue;
                switch (cell.kind) {
                    case SheetValue::number: sheet.set_number(cell.row, cell.column, cell.number); break;
                    case SheetValue::boolean: sheet.set_boolean(cell.row, cell.column, cell.number != 0); break;
                    case SheetValue::text:
                        if (cell.text.empty()) {
                            sheet.set_empty(cell.row, cell.column);
                        } else {
                            sheet.set_text(cell.row, cell.column, cell.text);
                        }
                        break;
                    case SheetValue::error: sheet.set_error(cell.row, cell.column, cell.text); break;
                    case SheetValue::empty: sheet.set_empty(cell.row, cell.column); break;
                }
            }
        }
        sheet.trim();
    }
    return result;
}

std::vector<std::string> xls_sheet_names(std::string_view path) {
    const std::string stream = workbook_stream(path);
    const FreshDocument copy(path, stream);
    const FreeXLBook book(copy.name(), path, FreeXLBook::Reading::names);
    const auto need = [&](int status) {
        if (status != FREEXL_OK) refuse(path, "is no readable workbook: its cells are damaged");
    };
    unsigned int count = 0;
    need(freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count));
    std::vector<std::string> names;
    for (unsigned int k = 0; k < count; ++k) {
        const char* name = nullptr;
        need(freexl_get_worksheet_name(book.handle(), static_cast<unsigned short>(k), &name));
        names.emplace_back(name ? name : "");
    }
    return names;
}

}  // namespace kovalt

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include <fmt/format.h>
#include <freexl.h>
#include <gsf/gsf.h>
#include <unistd.h>

#include "base/settings.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "table/biff_records.h"
#include "table/workbook_readers.h"
#include "table/xls_decryption.h"

namespace kovalt {
namespace {

using namespace biff;

/// Why a workbook that is encrypted with a password is refused: as an older workbook, whose global records say so,
/// or as a newer one, whose package is then kept in a compound document.
constexpr std::string_view password_protected = "is a workbook that a password protects, which Kovalt cannot open";

/// The cached result of a formula cell.
struct FormulaResult {
    int row, column;
    SheetValue kind;
    double number;
    std::string text;
};

/// A worksheet's substream.
struct SheetRecords {
    /// Its records' bytes in the workbook stream, from its first record to the end of its last.
    std::size_t begin = 0, end = 0;
    /// The rows and columns that its dimension record claims; its cells lie within them.
    std::uint32_t rows = 0, columns = 0;
    std::vector<FormulaResult> results;
};

bool within(const SheetRecords& sheet, int row, int column) {
    return std::uint32_t(row) < sheet.rows && std::uint32_t(column) < sheet.columns;
}

/// Where the substreams of a workbook stream lie.
struct StreamLayout {
    /// The end of the global records, which come first.
    std::size_t globals_end = 0;
    /// Where the global records of shared texts start, in order: each SST and the CONTINUE records after it, and the
    /// index of an SST. Only the first SST and its CONTINUE records hold the texts that cells refer to.
    std::vector<std::size_t> shared_records;
    std::vector<SheetRecords> sheets;
};

/// The cells of a record that holds values: its row and its first and last columns. False for any other record.
bool value_cells(std::uint16_t type, const std::uint8_t* body, std::size_t length, int& row, int& first, int& last) {
    switch (type) {
        case formula:
        case rich_text_cell:
        case shared_text_cell:
        case number_cell:
        case text_cell:
        case boolean_cell:
        case rk_cell:
            if (length < 6) return false;
            row = u16(body), first = last = u16(body + 2);
            return true;
        case rk_cells:
            if (length < 12) return false;
            row = u16(body), first = u16(body + 2);
            last = std::max<int>(first + int(length - 6) / 6 - 1, u16(body + length - 2));
            return true;
        default: return false;
    }
}

/// True for a cell record whose value is read here and not by the cells library, which is shown a stand-in for it: a
/// text of its own (LABEL, RSTRING) or an error value (BOOLERR with its flag of errors).
bool read_here(std::uint16_t type, const std::uint8_t* body, std::size_t length) {
    return type == text_cell || type == rich_text_cell || (type == boolean_cell && length >= 8 && body[7] != 0);
}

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

/// Where the FILEPASS record lies among the global records, which come first; none when the workbook is not
/// encrypted, or when its global records are damaged before it.
std::optional<std::size_t> password_record(std::string_view stream) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (type == filepass) return at;
        if (type == eof || (at > 0 && type == bof)) break;
        at += 4 + length;
    }
    return std::nullopt;
}

/// The workbook stream as it reads: decrypted when the spreadsheet programs encrypted it with the key that they open
/// without asking for a password. Any other encryption refuses the workbook.
std::string readable_stream(std::string_view path, std::string stream) {
    const std::optional<std::size_t> at = password_record(stream);
    if (!at) return stream;
    std::optional<std::string> plain = decrypted_workbook_stream(std::move(stream), *at, default_workbook_password);
    if (!plain) refuse(path, password_protected);
    return std::move(*plain);
}

/// The workbook stream of the compound document, whole, decrypted where it opens without a password.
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
        const auto holds = [&](const char* name) {
            GsfInput* child = gsf_infile_child_by_name(document.get(), name);
            if (!child) return false;
            g_object_unref(child);
            return true;
        };
        if (holds("EncryptionInfo") && holds("EncryptedPackage")) refuse(path, password_protected);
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
    return readable_stream(path, std::move(bytes));
}

/// Walks the records once: finds the substreams and collects the cached results of the formula cells, sheet by
/// sheet. A strict walk refuses a stream cut short, whose last record runs past its end (its header too) or that ends
/// before a worksheet's EOF record, and a cell outside its sheet's dimension; a lenient one stops at a record that
/// runs past the end and passes over the rest.
StreamLayout scan(std::string_view path, std::string_view stream, bool strict) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    const std::size_t size = stream.size();
    StreamLayout layout;
    std::vector<SheetRecords>& sheets = layout.sheets;
    int depth = 0, substream = -1;
    FormulaResult* awaiting_text = nullptr;
    bool in_shared_texts = false;
    // The end of the BOF record of the last worksheet that the list of sheets places.
    std::uint64_t sheets_end = 0;
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::size_t start = at;
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (at + 4 + length > size) {
            if (!strict) break;
            refuse(path, "has a damaged workbook stream: a record runs past its end");
        }
        const std::uint8_t* body = bytes + at + 4;
        at += 4 + length;
        if (type == bof) {
            if (length < 4) refuse(path, "has a damaged workbook stream");
            if (depth++ == 0 && ++substream > 0) sheets.emplace_back().begin = start;
            continue;
        }
        if (type == eof) {
            depth = std::max(depth - 1, 0);
            if (depth == 0 && substream == 0) layout.globals_end = at;
            if (depth == 0 && substream > 0) sheets.back().end = at;
            continue;
        }
        // What follows the record that announces a password is encrypted.
        if (substream == 0 && depth == 1 && type == filepass) refuse(path, password_protected);
        if (substream == 0 && depth == 1) {
            if (type == boundsheet && length >= 6 && body[5] == 0)
                sheets_end = std::max<std::uint64_t>(sheets_end, u32(body) + 4ull);
            in_shared_texts = type == shared_texts || (in_shared_texts && type == continued);
            if (in_shared_texts || type == shared_texts_index) layout.shared_records.push_back(start);
        }
        if (substream <= 0 || depth != 1) continue;
        SheetRecords& sheet = sheets.back();
        sheet.end = at;
        // The cells library passes over a formula outside the dimension, and refuses any other cell there.
        int row = 0, first = 0, last = 0;
        if (strict && type != formula && value_cells(type, body, length, row, first, last) &&
            !within(sheet, row, last)) {
            refuse(path, "is no readable workbook: its cells are damaged");
        }
        if (type == dimension && length >= 12) {
            sheet.rows = u32(body + 4), sheet.columns = u16(body + 10);
        } else if (type == formula && length >= 20) {
            FormulaResult result{u16(body), u16(body + 2), SheetValue::number, 0, {}};
            const std::uint8_t* value = body + 6;
            if (u16(value + 6) == 0xFFFF) {
                switch (value[0]) {
                    case 0: result.kind = SheetValue::text; break;
                    case 1: result.kind = SheetValue::boolean, result.number = value[2] != 0; break;
                    case 2: result.kind = SheetValue::error, result.text = error_text(value[2]); break;
                    case 3: result.kind = SheetValue::text; break;
                    default: result.kind = SheetValue::empty; break;
                }
            } else {
                std::memcpy(&result.number, value, sizeof result.number);
            }
            // Only a text of type 0 follows in a STRING record; type 3 is an empty text.
            const bool text_follows = result.kind == SheetValue::text && value[0] == 0;
            sheet.results.push_back(std::move(result));
            awaiting_text = text_follows ? &sheet.results.back() : nullptr;
            continue;
        } else if (type == string_result && awaiting_text && length >= 3) {
            awaiting_text->text = unicode_string(body, length);
        }
        if (type != string_result) awaiting_text = nullptr;
    }
    if (strict) {
        // Zeros after the last substream pad the stream; within one, or of any other value, those last bytes are
        // the start of a record's header.
        if (at < size && (depth > 0 || stream.find_first_not_of('\0', at) != std::string_view::npos))
            refuse(path, "has a damaged workbook stream: a record runs past its end");
        // Within a sheet, or before one that the list of sheets places. A sheet that the next one's BOF record
        // follows without its own EOF record holds that one, and the stream ends within it too.
        if ((depth > 0 && substream > 0) || sheets_end > size)
            refuse(path, "has a damaged workbook stream: it ends before a sheet's EOF record");
    }
    // Global records that never end are shown to the cells library whole, to be refused there.
    if (sheets.empty() && layout.globals_end == 0) layout.globals_end = size;
    return layout;
}

void put_record(std::string& out, std::uint16_t type, std::string_view body) {
    out += char(type & 0xFF), out += char(type >> 8);
    out += char(body.size() & 0xFF), out += char(body.size() >> 8);
    out += body;
}

/// The shared texts of a workbook, end to end.
class SharedTexts {
public:
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t k) const {
        const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(characters_).substr(begin, ends_[k] - begin);
    }
    void append(std::string_view text) {
        characters_ += text;
        ends_.push_back(characters_.size());
    }

private:
    std::string characters_;
    std::vector<std::size_t> ends_;
};

/// What a text does with half of a pair of UTF-16 surrogates: refuse its workbook, or stand as U+FFFD.
enum class LoneSurrogates { refused, replaced };

/// The bodies of an SST record and of the CONTINUE records after it, read as one run of bytes that knows where each
/// record starts.
class ContinuedRecords {
public:
    ContinuedRecords(std::string_view path, std::vector<std::span<const std::uint8_t>> records)
        : path_(path), records_(std::move(records)) {}

    /// Past any records whose bytes are all read; false at the end of the last.
    bool at_record_with_bytes() {
        while (k_ < records_.size() && at_ == records_[k_].size()) ++k_, at_ = 0;
        return k_ < records_.size();
    }

    /// The next `n` bytes, wherever records end among them, as an integer.
    std::uint32_t integer(int n) {
        std::uint32_t x = 0;
        for (int i = 0; i < n; ++i) x |= std::uint32_t(byte()) << (8 * i);
        return x;
    }

    /// Passes over `n` bytes, wherever records end among them.
    void skip(std::uint64_t n) {
        while (n > 0) {
            if (!at_record_with_bytes()) damaged();
            const std::size_t step = std::size_t(std::min<std::uint64_t>(n, records_[k_].size() - at_));
            at_ += step, n -= step;
        }
    }

    /// Appends the `count` characters of a text to `units`. Where they run over the end of a record, the next one
    /// starts with flags of its own that say whether its characters take one byte or two.
    void characters(std::size_t count, bool wide, std::u16string& units) {
        while (count > 0) {
            if (at_ == records_[k_].size()) {
                if (++k_ == records_.size() || records_[k_].empty()) damaged();
                wide = records_[k_][0] & 1, at_ = 1;
            }
            const std::span<const std::uint8_t> record = records_[k_];
            const std::size_t width = wide ? 2 : 1, n = std::min(count, (record.size() - at_) / width);
            // A character of two bytes is never split between records.
            if (n == 0) damaged();
            for (std::size_t i = 0; i < n; ++i, at_ += width)
                units += char16_t(wide ? u16(record.data() + at_) : record[at_]);
            count -= n;
        }
    }

    /// A text as the records of a BIFF8 workbook store it: its count of characters, its flags, the count of its
    /// formatting runs and the size of its phonetic data where the flags announce them, then its characters. Reads
    /// it up to the end of its characters into `text`, which ends at the first NUL as the other texts of such a file
    /// do, and returns how many bytes of runs and phonetic data follow. Throws the FileError of a damaged workbook
    /// when the text runs past the records, and, unless `lone` says they are replaced, when a character of it is half
    /// of a pair of UTF-16 surrogates.
    std::uint64_t text(std::string& text, LoneSurrogates lone = LoneSurrogates::refused) {
        const std::size_t length = integer(2);
        const std::uint8_t flags = std::uint8_t(integer(1));
        const std::uint32_t runs = flags & 8 ? integer(2) : 0;
        const std::uint32_t phonetic = flags & 4 ? integer(4) : 0;
        units_.clear();
        characters(length, flags & 1, units_);
        text.clear();
        for (std::size_t i = 0; i < units_.size(); ++i) {
            std::uint32_t code = units_[i];
            if (code >= 0xD800 && code < 0xE000) {
                const std::uint32_t low = i + 1 < units_.size() ? units_[i + 1] : 0;
                if (code < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), ++i;
                } else if (lone == LoneSurrogates::replaced) {
                    code = 0xFFFD;
                } else {
                    damaged();
                }
            }
            append_utf8(text, code);
        }
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        return 4 * std::uint64_t{runs} + phonetic;
    }

    [[noreturn]] void damaged() const { refuse(path_, "is no readable workbook: its cells are damaged"); }

private:
    std::uint8_t byte() {
        if (!at_record_with_bytes()) damaged();
        return records_[k_][at_++];
    }

    std::string_view path_;
    std::vector<std::span<const std::uint8_t>> records_;
    std::size_t k_ = 0, at_ = 0;
    std::u16string units_;
};

/// The texts that cells of the workbook share, from its first SST record and the CONTINUE records that it runs over,
/// however many; a text may run over several of them. Where the records end before all the texts that the SST
/// announces, those that they hold are its texts. Throws the FileError of a damaged workbook for a damaged text
/// (ContinuedRecords::text). Cost: linear in the records.
SharedTexts read_shared_texts(std::string_view path, std::string_view stream, const StreamLayout& layout) {
    SharedTexts texts;
    if (layout.shared_records.empty()) return texts;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    std::vector<std::span<const std::uint8_t>> records;
    for (const std::size_t start : layout.shared_records) {
        const std::uint16_t type = u16(bytes + start);
        if (records.empty() ? type != shared_texts : type != continued) {
            if (records.empty()) continue;
            break;
        }
        records.emplace_back(bytes + start + 4, u16(bytes + start + 2));
    }
    if (records.empty()) return texts;
    ContinuedRecords in(path, std::move(records));
    // The count of cells that refer to shared texts, then the count of texts.
    (void)in.integer(4);
    const std::uint32_t count = in.integer(4);
    std::string text;
    // A text that starts a record starts it without flags of its own.
    for (std::uint32_t k = 0; k < count && in.at_record_with_bytes(); ++k) {
        // Its formatting runs of four bytes and its phonetic data run over records without flags.
        in.skip(in.text(text));
        texts.append(text);
    }
    return texts;
}

/// An SST record, with CONTINUE records after it as needed, of `count` texts of one character, none split between
/// records (the cells library refuses an empty one); its count of cells that refer to them is that of `original`.
std::string stand_in_shared_texts(std::span<const std::uint8_t> original, std::size_t count) {
    std::string body(4, '\0');
    std::copy_n(original.begin(), std::min<std::size_t>(original.size(), 4), body.begin());
    for (int shift = 0; shift < 32; shift += 8) body += char(count >> shift & 0xFF);
    std::string out;
    std::uint16_t type = shared_texts;
    for (std::size_t k = 0; k < count; ++k) {
        if (body.size() + 4 > 8224) put_record(out, std::exchange(type, continued), body), body.clear();
        body += std::string_view("\x01\x00\x00?", 4);
    }
    put_record(out, type, body);
    return out;
}

/// The global records that the cells library is shown: those of the stream, but its shared texts, in whose place it
/// is shown as many texts of its own (also where the stream has none), or none without a count. A text of any length,
/// however many records it runs over, is then read here alone.
std::string globals_for_library(std::string_view stream, const StreamLayout& layout,
                                std::optional<std::size_t> shared_count) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    const std::size_t end = layout.globals_end;
    std::string out;
    auto shared = layout.shared_records.begin();
    bool placed = false;
    for (std::size_t at = 0; at < end;) {
        const std::size_t length = at + 4 <= end ? 4 + u16(bytes + at + 2) : end - at;
        if (at + length > end) {
            out += stream.substr(at, end - at);
            break;
        }
        // A workbook without shared texts is shown them before the end of its global records.
        if (shared_count && !placed && at + length == end && u16(bytes + at) == eof)
            out += stand_in_shared_texts({}, *shared_count), placed = true;
        if (shared == layout.shared_records.end() || *shared != at) {
            out += stream.substr(at, length);
        } else {
            ++shared;
            if (shared_count && u16(bytes + at) == shared_texts && !std::exchange(placed, true))
                out += stand_in_shared_texts({bytes + at + 4, length - 4}, *shared_count);
        }
        at += length;
    }
    return out;
}

/// The rows of a sheet that one reading of the cells library takes, and the columns that hold values, each mapped
/// onto the rows and columns from 0 that it is shown: the library makes room for every cell of the block that a
/// sheet's dimension gives, so it is shown a block of the cells that hold values and nothing between them.
struct Band {
    std::vector<int> rows, columns;
    /// The row and column of the block for each row and column of the sheet, -1 outside the block.
    std::vector<int> row_at, column_at;
};

/// Calls visit(type, body, length) for each record of a sheet's own, its nested substreams aside.
template <class Visit>
void for_each_sheet_record(std::string_view stream, const SheetRecords& sheet, const Visit& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    int depth = 0;
    for (std::size_t at = sheet.begin; at + 4 <= sheet.end;) {
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (at + 4 + length > sheet.end) break;
        const std::uint8_t* body = bytes + at + 4;
        at += 4 + length;
        if (type == bof) {
            ++depth;
        } else if (type == eof) {
            depth = std::max(depth - 1, 0);
        } else if (depth == 1) {
            visit(type, body, std::size_t(length));
        }
    }
}

/// A sheet's substream for the cells library: its first record, a dimension of the band's block, and its records of
/// values within the band's rows, moved onto the block, with stand-ins for those whose values are read here
/// (read_here). With no band, its first record and an empty dimension.
std::string band_substream(std::string_view stream, const SheetRecords& sheet, const Band& band) {
    std::string out(
        stream.substr(sheet.begin, 4 + u16(reinterpret_cast<const std::uint8_t*>(stream.data()) + sheet.begin + 2)));
    std::string extent(14, '\0');
    set16(extent, 4, int(band.rows.size() & 0xFFFF)), set16(extent, 6, int(band.rows.size() >> 16));
    set16(extent, 10, int(band.columns.size()));
    put_record(out, dimension, extent);
    if (band.rows.empty()) {
        put_record(out, eof, {});
        return out;
    }
    bool after_formula = false;
    for_each_sheet_record(stream, sheet, [&](std::uint16_t type, const std::uint8_t* body, std::size_t length) {
        int row = 0, first = 0, last = 0;
        if (value_cells(type, body, length, row, first, last)) {
            after_formula = false;
            if (band.row_at[std::size_t(row)] < 0 || last < first || !within(sheet, row, last)) return;
            // In place of a value that is read here, a LABELSST record of the first shared text, of which the library
            // keeps no copy of its own: a cell that a later record gives again would leave that behind.
            const bool stand_in = read_here(type, body, length);
            std::string moved(reinterpret_cast<const char*>(body), stand_in ? 6 : length);
            if (stand_in) moved += std::string(4, '\0');
            set16(moved, 0, band.row_at[std::size_t(row)]);
            set16(moved, 2, band.column_at[std::size_t(first)]);
            if (type == rk_cells) set16(moved, length - 2, band.column_at[u16(body + length - 2)]);
            put_record(out, stand_in ? shared_text_cell : type, moved);
            after_formula = type == formula;
        } else if (type == string_result && after_formula) {
            put_record(out, type, std::string_view(reinterpret_cast<const char*>(body), length));
            after_formula = false;
        } else if (type != shared_formula && type != array_formula && type != data_table) {
            after_formula = false;
        }
    });
    put_record(out, eof, {});
    return out;
}

/// The workbook stream that the cells library is shown: the global records that it is shown (globals_for_library),
/// with the offsets of the sheets as they now lie, and each sheet's substream reduced to its first and last records,
/// but the band of sheet `k` when there is one.
std::string stream_for_library(std::string_view stream, std::string globals, const StreamLayout& layout, std::size_t k,
                               const Band* band) {
    std::vector<std::string> pieces;
    for (std::size_t j = 0; j < layout.sheets.size(); ++j) {
        const SheetRecords& sheet = layout.sheets[j];
        if (band && j == k) {
            pieces.push_back(band_substream(stream, sheet, *band));
        } else {
            pieces.push_back(band_substream(stream, sheet, Band{}));
        }
    }
    std::string out = std::move(globals);
    std::vector<std::size_t> begins;
    for (std::size_t at = out.size(); const std::string& piece : pieces)
        begins.push_back(std::exchange(at, at + piece.size()));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    for (std::size_t at = 0; at + 4 <= out.size();) {
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (at + 4 + length > out.size()) break;
        if (type == boundsheet && length >= 4) {
            const std::uint32_t offset = u32(bytes + at + 4);
            for (std::size_t j = 0; j < layout.sheets.size(); ++j) {
                if (layout.sheets[j].begin != offset) continue;
                const auto moved = std::uint32_t(begins[j]);
                set32(out, at + 4, moved);
                break;
            }
        }
        at += 4 + length;
    }
    for (const std::string& piece : pieces) out += piece;
    return out;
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

/// A cell whose stored number is wanted.
struct StoredCell {
    int row, column;
    auto operator<=>(const StoredCell&) const = default;
};

/// Puts into each of the `wanted` cells (sorted) the number that its NUMBER or RK record stores. The cells reader
/// shows a cell formatted as a date or a time as text; its value is the serial number that the record holds.
void put_stored_numbers(std::string_view stream, const SheetRecords& records, std::span<const StoredCell> wanted,
                        Worksheet& sheet) {
    if (wanted.empty()) return;
    const auto put = [&](int row, int column, double x) {
        if (std::ranges::binary_search(wanted, StoredCell{row, column})) sheet.set_number(row, column, x);
    };
    for_each_sheet_record(stream, records, [&](std::uint16_t type, const std::uint8_t* body, std::size_t length) {
        if (type == number_cell && length >= 14) {
            double x = 0;
            std::memcpy(&x, body + 6, sizeof x);
            put(u16(body), u16(body + 2), x);
        } else if (type == rk_cell && length >= 10) {
            put(u16(body), u16(body + 2), rk_number(u32(body + 6)));
        } else if (type == rk_cells && length >= 6) {
            const int row = u16(body), first = u16(body + 2);
            const int count = int(length - 6) / 6;
            for (int k = 0; k < count; ++k) put(row, first + k, rk_number(u32(body + 4 + 6 * k + 2)));
        }
    });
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

namespace {

void need(int status, std::string_view path) {
    if (status != FREEXL_OK) refuse(path, "is no readable workbook: its cells are damaged");
}

std::vector<std::string> sheet_names_in(const FreeXLBook& book, std::string_view path) {
    unsigned int count = 0;
    need(freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count), path);
    std::vector<std::string> names;
    for (unsigned int k = 0; k < count; ++k) {
        const char* name = nullptr;
        need(freexl_get_worksheet_name(book.handle(), static_cast<unsigned short>(k), &name), path);
        names.emplace_back(name ? name : "");
    }
    return names;
}

/// The most cells of a block that one reading of the cells library is shown.
constexpr std::int64_t most_band_cells = std::int64_t{1} << 20;

class XlsReader final : public WorkbookFile::Reader {
public:
    explicit XlsReader(std::string path)
        : path_(std::move(path)),
          stream_(workbook_stream(path_)),
          layout_(scan(path_, stream_, true)),
          shared_(read_shared_texts(path_, stream_, layout_)),
          // The stand-ins of the cells whose values are read here refer to the first shared text.
          globals_(globals_for_library(stream_, layout_, std::max<std::size_t>(shared_.size(), 1))) {
        const FreshDocument copy(path_, stream_for_library(stream_, globals_, layout_, 0, nullptr));
        names_ = sheet_names_in(FreeXLBook(copy.name(), path_), path_);
    }

    const std::vector<std::string>& sheet_names() const override { return names_; }

    std::vector<Worksheet> sheets(std::span<const std::size_t> which) const override {
        std::vector<Worksheet> read;
        for (const std::size_t k : which) read.push_back(sheet(k));
        return read;
    }

private:
    /// A cell that the cells library reads as a shared text of one character and whose value is read here: its
    /// LABELSST record, or a record that read_here takes, for which the library is shown one.
    struct CellReadHere {
        StoredCell at;
        /// Where the record lies in the workbook stream.
        std::size_t record;
    };

    void need(int status) const { kovalt::need(status, path_); }

    Worksheet sheet(std::size_t k) const {
        Worksheet sheet(names_.at(k));
        if (k < layout_.sheets.size()) {
            const SheetRecords& records = layout_.sheets[k];
            std::vector<StoredCell> dates;
            read_cells(records, k, sheet, dates);
            std::ranges::sort(dates);
            put_stored_numbers(stream_, records, dates, sheet);
            for (const FormulaResult& cell : records.results) {
                if (!within(records, cell.row, cell.column)) continue;
                switch (cell.kind) {
                    case SheetValue::number: sheet.set_number(cell.row, cell.column, cell.number); break;
                    case SheetValue::boolean: sheet.set_boolean(cell.row, cell.column, cell.number != 0); break;
                    // A formula whose result is an empty text is a text cell, as in a newer workbook: no number.
                    case SheetValue::text: sheet.set_text(cell.row, cell.column, cell.text); break;
                    case SheetValue::error: sheet.set_error(cell.row, cell.column, cell.text); break;
                    case SheetValue::empty: sheet.set_empty(cell.row, cell.column); break;
                }
            }
        }
        sheet.trim();
        return sheet;
    }

    /// The values that the cells library reads of sheet k, band by band of its rows.
    void read_cells(const SheetRecords& records, std::size_t k, Worksheet& sheet,
                    std::vector<StoredCell>& dates) const {
        std::vector<char> used_rows(1 << 16), used_columns(1 << 16);
        std::vector<CellReadHere> cells_read_here;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream_.data());
        for_each_sheet_record(stream_, records, [&](std::uint16_t type, const std::uint8_t* body, std::size_t length) {
            int row = 0, first = 0, last = 0;
            if (!value_cells(type, body, length, row, first, last) || last < first || !within(records, row, last))
                return;
            used_rows[std::size_t(row)] = 1;
            std::fill(used_columns.begin() + first, used_columns.begin() + last + 1, 1);
            if ((type == shared_text_cell && length >= 10) || read_here(type, body, length))
                cells_read_here.push_back({{row, first}, std::size_t(body - bytes) - 4});
        });
        // A cell given twice keeps its last record.
        std::ranges::stable_sort(cells_read_here, {}, &CellReadHere::at);
        Band band;
        band.column_at.assign(used_columns.size(), -1);
        for (std::size_t c = 0; c < used_columns.size(); ++c) {
            if (!used_columns[c]) continue;
            band.column_at[c] = int(band.columns.size());
            band.columns.push_back(int(c));
        }
        std::vector<int> rows;
        for (std::size_t r = 0; r < used_rows.size(); ++r) {
            if (used_rows[r]) rows.push_back(int(r));
        }
        const auto band_rows =
            std::size_t(std::max<std::int64_t>(1, most_band_cells / std::max<std::size_t>(band.columns.size(), 1)));
        for (std::size_t from = 0; from < rows.size(); from += band_rows) {
            band.rows.assign(rows.begin() + std::ptrdiff_t(from),
                             rows.begin() + std::ptrdiff_t(std::min(rows.size(), from + band_rows)));
            band.row_at.assign(used_rows.size(), -1);
            for (std::size_t i = 0; i < band.rows.size(); ++i) band.row_at[std::size_t(band.rows[i])] = int(i);
            read_band(band, k, cells_read_here, sheet, dates);
        }
    }

    /// The library is shown stand-ins for the shared texts and for the cells that read_here takes, whose values are
    /// put in here.
    void read_band(const Band& band, std::size_t k, std::span<const CellReadHere> cells_read_here, Worksheet& sheet,
                   std::vector<StoredCell>& dates) const {
        const FreshDocument copy(path_, stream_for_library(stream_, globals_, layout_, k, &band));
        const FreeXLBook book(copy.name(), path_);
        need(freexl_select_active_worksheet(book.handle(), static_cast<unsigned short>(k)));
        unsigned int rows = 0;
        unsigned short columns = 0;
        need(freexl_worksheet_dimensions(book.handle(), &rows, &columns));
        rows = std::min<unsigned int>(rows, unsigned(band.rows.size()));
        columns = std::min<unsigned short>(columns, static_cast<unsigned short>(band.columns.size()));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                need(freexl_get_cell_value(book.handle(), r, c, &value));
                const int row = band.rows[r], column = band.columns[c];
                switch (value.type) {
                    case FREEXL_CELL_INT: sheet.set_number(row, column, value.value.int_value); break;
                    case FREEXL_CELL_DOUBLE: sheet.set_number(row, column, value.value.double_value); break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        dates.push_back({row, column});
                        if (value.value.text_value) sheet.set_text(row, column, value.value.text_value);
                        break;
                    case FREEXL_CELL_TEXT:
                        if (value.value.text_value) sheet.set_text(row, column, value.value.text_value);
                        break;
                    case FREEXL_CELL_SST_TEXT:
                        if (value.value.text_value &&
                            !put_value_read_here(cells_read_here, layout_.sheets[k], row, column, sheet))
                            sheet.set_text(row, column, {});
                        break;
                    default: break;
                }
            }
        }
    }

    /// Puts the value of the cell's last record among `cells` (sorted), which lie in `records`, into the sheet; false
    /// when it has none there.
    bool put_value_read_here(std::span<const CellReadHere> cells, const SheetRecords& records, int row, int column,
                             Worksheet& sheet) const {
        const auto after = std::ranges::upper_bound(cells, StoredCell{row, column}, {}, &CellReadHere::at);
        if (after == cells.begin() || std::prev(after)->at != StoredCell{row, column}) return false;
        const auto* stream = reinterpret_cast<const std::uint8_t*>(stream_.data());
        const std::size_t at = std::prev(after)->record;
        const std::uint16_t type = u16(stream + at), length = u16(stream + at + 2);
        const std::uint8_t* body = stream + at + 4;
        if (type == shared_text_cell) {
            const std::uint32_t index = u32(body + 6);
            sheet.set_text(row, column, index < shared_.size() ? shared_[index] : std::string_view());
        } else if (type == boolean_cell) {
            sheet.set_error(row, column, error_text(body[6]));
        } else {
            // A LABEL or RSTRING record: the cell, then its text; an RSTRING's formatting runs follow. A record too
            // long for one goes on in CONTINUE records, whose bytes follow on from it.
            std::size_t end = at + 4 + length;
            std::string joined;
            while (end + 4 <= records.end && u16(stream + end) == continued &&
                   end + 4 + u16(stream + end + 2) <= records.end) {
                if (joined.empty()) joined.assign(stream_, at + 10, length - 6u);
                joined.append(stream_, end + 4, u16(stream + end + 2));
                end += 4 + u16(stream + end + 2);
            }
            ContinuedRecords in(path_,
                                {end == at + 4 + length
                                     ? std::span<const std::uint8_t>(body + 6, length - 6u)
                                     : std::span(reinterpret_cast<const std::uint8_t*>(joined.data()), joined.size())});
            std::string text;
            // The cells library read such a cell, as empty, so a half of a pair does not refuse the workbook.
            (void)in.text(text, LoneSurrogates::replaced);
            sheet.set_text(row, column, text);
        }
        return true;
    }

    std::string path_;
    std::string stream_;
    StreamLayout layout_;
    SharedTexts shared_;
    /// The global records that the cells library is shown.
    std::string globals_;
    std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<WorkbookFile::Reader> xls_reader(std::string path) {
    return std::make_unique<XlsReader>(std::move(path));
}

std::vector<std::string> xls_sheet_names(std::string_view path) {
    const std::string stream = workbook_stream(path);
    // The sheets' cells and the texts that they share are left out, so that neither their damage nor their size
    // matters here.
    const StreamLayout layout = scan(path, stream, false);
    const FreshDocument copy(path,
                             stream_for_library(stream, globals_for_library(stream, layout, {}), layout, 0, nullptr));
    return sheet_names_in(FreeXLBook(copy.name(), path, FreeXLBook::Reading::names), path);
}

}  // namespace kovalt

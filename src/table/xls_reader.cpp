#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>

#include <fmt/format.h>
#include <gsf/gsf.h>

#include "platform/error.h"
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
    /// The cell's extended format.
    std::uint16_t format;
    SheetValue kind;
    double number;
    /// An error's text.
    std::string text;
    /// Where the STRING record of a text result starts in the workbook stream; 0 for none, where the stream's first
    /// record lies.
    std::size_t text_record = 0;
};

/// A sheet's substream.
struct SheetRecords {
    /// Its records' bytes in the workbook stream, from its first record to the end of its last.
    std::size_t begin = 0, end = 0;
    /// What its BOF record says it holds: a worksheet (or a dialog sheet), a chart sheet, a macro sheet...
    std::uint16_t kind = 0;
    /// Whether its options say that it is a dialog sheet.
    bool dialog = false;
    std::vector<FormulaResult> results;
};

/// A sheet as the list of sheets names it: where its substream starts, its name, and whether it is a worksheet (or a
/// dialog sheet, which its own options tell apart) rather than a chart sheet, a macro sheet or a module.
struct ListedSheet {
    std::uint32_t offset;
    std::string name;
    bool worksheet;
    bool hidden;
};

/// Where the substreams of a workbook stream lie.
struct StreamLayout {
    /// Every sheet of the list, in order, worksheets or not.
    std::vector<ListedSheet> listed;
    /// Where the global records of shared texts start, in order: each SST and the CONTINUE records after it, and the
    /// index of an SST. Only the first SST and its CONTINUE records hold the texts that cells refer to.
    std::vector<std::size_t> shared_records;
    std::vector<SheetRecords> sheets;
    /// Whether each extended format, by its index, shows dates or times.
    std::vector<bool> dated;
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

[[noreturn]] void refuse(std::string_view path, std::string_view why) {
    throw FileError(fmt::format("{} {}.", path, why));
}

std::string error_text(std::uint8_t code) {
    const auto known = std::ranges::find(error_values, code, &ErrorValue::code);
    return std::string(known != std::end(error_values) ? known->text : "#N/A");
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

/// `count` characters of a BIFF8 string, one byte each or, where `wide`, two, as far as the `bytes` at `p` hold them.
std::string string_characters(const std::uint8_t* p, std::size_t bytes, std::size_t count, bool wide) {
    const std::size_t available = bytes / (wide ? 2 : 1);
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

/// A sheet's name in its BOUNDSHEET record, after the offset, the visibility and the kind of sheet: its count of
/// characters in one byte, a flag for two bytes each, then the characters, as far as the record holds them; it ends
/// at the first NUL, as the other texts of such a file do. Empty where the record is too short for one.
std::string listed_name(const std::uint8_t* body, std::size_t length) {
    if (length < 8) return {};
    std::string name = string_characters(body + 8, length - 8, body[6], body[7] & 1);
    if (const std::size_t nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
    return name;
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

/// Whether the code of a FORMAT record shows dates or times. Its letters alone tell, so the characters of two bytes are
/// read by their lower byte.
bool format_code_is_dated(const std::uint8_t* body, std::size_t length) {
    const std::size_t count = u16(body + 2), width = body[4] & 1 ? 2 : 1;
    std::string code;
    for (std::size_t k = 0; k < count && 5 + (k + 1) * width <= length; ++k) {
        const std::uint8_t c = body[5 + k * width];
        code += width == 2 && body[6 + k * width] != 0 ? '?' : char(c);
    }
    return is_date_format(std::string_view(code));
}

/// Walks the records once: finds the substreams and collects the cached results of the formula cells, sheet by
/// sheet. A strict walk refuses a stream cut short, whose last record runs past its end (its header too) or that ends
/// before a worksheet's EOF record, and a cell beyond the columns of a sheet; a lenient one stops at a record that
/// runs past the end and passes over the rest. What a sheet's DIMENSION record claims is not believed: its cells are
/// those that its records give, wherever they lie.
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
    // The number formats of the extended formats, and those of the workbook's own that show dates or times.
    std::vector<std::uint16_t> formats;
    std::unordered_set<std::uint16_t> date_formats;
    std::size_t at = 0, previous = 0;
    while (at + 4 <= size) {
        const std::size_t start = at, before = std::exchange(previous, start);
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (at + 4 + length > size) {
            if (!strict) break;
            refuse(path, "has a damaged workbook stream: a record runs past its end");
        }
        const std::uint8_t* body = bytes + at + 4;
        at += 4 + length;
        // A STRING record holds the text of the formula record before it, in the same substream; the record of the
        // shared formula, array or table that the formula belongs to may stand between them.
        if (type != string_result && type != shared_formula && type != array_formula && type != data_table)
            awaiting_text = nullptr;
        if (type == bof) {
            if (length < 4) refuse(path, "has a damaged workbook stream");
            // A writer opens a chart sheet with two BOF records of a chart, one after the other, and ends it with one
            // EOF record: the second opens nothing.
            if (depth == 1 && substream > 0 && before == sheets.back().begin && sheets.back().kind == chart_substream &&
                u16(body + 2) == chart_substream) {
                continue;
            }
            if (depth++ == 0 && ++substream > 0) {
                SheetRecords& sheet = sheets.emplace_back();
                sheet.begin = start, sheet.kind = u16(body + 2);
            }
            continue;
        }
        if (type == eof) {
            depth = std::max(depth - 1, 0);
            if (depth == 0 && substream > 0) sheets.back().end = at;
            continue;
        }
        // What follows the record that announces a password is encrypted.
        if (substream == 0 && depth == 1 && type == filepass) refuse(path, password_protected);
        if (substream == 0 && depth == 1) {
            if (type == boundsheet && length >= 4) {
                layout.listed.push_back(
                    {u32(body), listed_name(body, length), length < 6 || body[5] == 0, length >= 5 && (body[4] & 3)});
            }
            if (type == extended_format && length >= 4) formats.push_back(u16(body + 2));
            if (type == number_format && length >= 5 && format_code_is_dated(body, length))
                date_formats.insert(u16(body));
            if (type == boundsheet && length >= 6 && body[5] == 0)
                sheets_end = std::max<std::uint64_t>(sheets_end, u32(body) + 4ull);
            in_shared_texts = type == shared_texts || (in_shared_texts && type == continued);
            if (in_shared_texts || type == shared_texts_index) layout.shared_records.push_back(start);
        }
        if (substream <= 0 || depth != 1) continue;
        SheetRecords& sheet = sheets.back();
        sheet.end = at;
        int row = 0, first = 0, last = 0;
        if (strict && value_cells(type, body, length, row, first, last) && last >= columns_of_a_sheet)
            refuse(path, "is no readable workbook: its cells are damaged");
        if (type == sheet_options && length >= 1) {
            sheet.dialog = body[0] & 0x10;
        } else if (type == formula && length >= 20) {
            FormulaResult result{u16(body), u16(body + 2), u16(body + 4), SheetValue::number, 0, {}};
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
        } else if (type == string_result && awaiting_text) {
            awaiting_text->text_record = start;
            awaiting_text = nullptr;
        }
    }
    for (const std::uint16_t format : formats)
        layout.dated.push_back(date_formats.contains(format) || is_date_format(format));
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
    return layout;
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

/// A worksheet of the list of sheets: its name and its substream, if the stream holds one.
struct ListedWorksheet {
    std::string name;
    const SheetRecords* records;
    bool hidden;
};

/// The worksheets of the list of sheets, in order, each with the substream at the offset that the list gives it, or,
/// where none starts there, the one in the list's place; none for a sheet past the last substream. Chart sheets,
/// macro sheets, modules and dialog sheets are passed over: they hold no cells. A sheet without a name is damage,
/// which refuses the workbook.
std::vector<ListedWorksheet> listed_worksheets(std::string_view path, const StreamLayout& layout) {
    std::vector<ListedWorksheet> found;
    for (std::size_t k = 0; k < layout.listed.size(); ++k) {
        const ListedSheet& sheet = layout.listed[k];
        if (sheet.name.empty()) refuse(path, "is no readable workbook: its list of sheets is damaged");
        const auto at = std::ranges::find(layout.sheets, std::size_t(sheet.offset), &SheetRecords::begin);
        const SheetRecords* records = at != layout.sheets.end()  ? &*at
                                      : k < layout.sheets.size() ? &layout.sheets[k]
                                                                 : nullptr;
        if (sheet.worksheet && !(records && records->dialog)) found.push_back({sheet.name, records, sheet.hidden});
    }
    return found;
}

std::vector<std::string> names_of(const std::vector<ListedWorksheet>& sheets) {
    std::vector<std::string> names;
    for (const ListedWorksheet& sheet : sheets) names.push_back(sheet.name);
    return names;
}

}  // namespace

namespace {

class XlsReader final : public WorkbookFile::Reader {
public:
    explicit XlsReader(std::string path)
        : path_(std::move(path)),
          stream_(workbook_stream(path_)),
          layout_(scan(path_, stream_, true)),
          shared_(read_shared_texts(path_, stream_, layout_)),
          worksheets_(listed_worksheets(path_, layout_)),
          names_(names_of(worksheets_)) {}

    const std::vector<std::string>& sheet_names() const override { return names_; }

    std::vector<Worksheet> sheets(std::span<const std::size_t> which) const override {
        std::vector<Worksheet> read;
        for (const std::size_t k : which) read.push_back(sheet(k));
        return read;
    }

    int sheets_without_cells() const override { return int(layout_.listed.size() - worksheets_.size()); }

private:
    /// The values of sheet k's records of cells, each cell that several give keeping the last, then the cached results
    /// of its formulas, which a record of another kind does not replace.
    Worksheet sheet(std::size_t k) const {
        Worksheet sheet(names_.at(k));
        sheet.hidden = worksheets_.at(k).hidden;
        if (const SheetRecords* records = worksheets_.at(k).records) {
            read_cells(*records, sheet);
            sheet.formulas = std::ssize(records->results);
            for (const FormulaResult& cell : records->results) {
                if (cell.kind == SheetValue::number) count_date(sheet, cell.format);
                switch (cell.kind) {
                    case SheetValue::number: sheet.set_number(cell.row, cell.column, cell.number); break;
                    case SheetValue::boolean: sheet.set_boolean(cell.row, cell.column, cell.number != 0); break;
                    // A formula whose result is an empty text is a text cell, as in a newer workbook: no number.
                    case SheetValue::text:
                        sheet.set_text(cell.row, cell.column,
                                       cell.text_record ? formula_text(*records, cell.text_record) : std::string());
                        break;
                    case SheetValue::error: sheet.set_error(cell.row, cell.column, cell.text); break;
                    case SheetValue::empty: sheet.set_empty(cell.row, cell.column); break;
                }
            }
        }
        sheet.trim();
        return sheet;
    }

    /// One more number on the sheet shown as a date or a time, if its extended format shows them.
    void count_date(Worksheet& sheet, std::uint16_t format) const {
        if (format < layout_.dated.size() && layout_.dated[format]) ++sheet.dates;
    }

    /// The cells of the records of values, in the order of the records. Numbers are read whatever their format: a
    /// date or a time is its serial number. A record too short for its value leaves its cell empty.
    void read_cells(const SheetRecords& records, Worksheet& sheet) const {
        const auto* stream = reinterpret_cast<const std::uint8_t*>(stream_.data());
        for_each_sheet_record(stream_, records, [&](std::uint16_t type, const std::uint8_t* body, std::size_t length) {
            int row = 0, first = 0, last = 0;
            if (!value_cells(type, body, length, row, first, last)) return;
            switch (type) {
                case number_cell:
                    if (length >= 14) {
                        double x = 0;
                        std::memcpy(&x, body + 6, sizeof x);
                        sheet.set_number(row, first, x);
                        count_date(sheet, u16(body + 4));
                    }
                    break;
                case rk_cell:
                    if (length >= 10) {
                        sheet.set_number(row, first, rk_number(u32(body + 6)));
                        count_date(sheet, u16(body + 4));
                    }
                    break;
                case rk_cells:
                    // Its count of cells is what its length holds, whatever its last column says.
                    for (int c = 0; c < int(length - 6) / 6; ++c) {
                        sheet.set_number(row, first + c, rk_number(u32(body + 4 + 6 * c + 2)));
                        count_date(sheet, u16(body + 4 + 6 * c));
                    }
                    break;
                case boolean_cell:
                    if (length >= 8 && body[7] != 0) {
                        sheet.set_error(row, first, error_text(body[6]));
                    } else if (length >= 8) {
                        sheet.set_boolean(row, first, body[6] != 0);
                    }
                    break;
                case shared_text_cell:
                    if (length >= 10) {
                        const std::uint32_t index = u32(body + 6);
                        // A workbook without shared texts reads an index of 0 as an empty text.
                        if (index >= std::max<std::size_t>(shared_.size(), 1))
                            refuse(path_, "is no readable workbook: its cells are damaged");
                        sheet.set_text(row, first, index < shared_.size() ? shared_[index] : std::string_view());
                    } else {
                        sheet.set_text(row, first, {});
                    }
                    break;
                case text_cell:
                case rich_text_cell:
                    sheet.set_text(row, first, own_text(records, std::size_t(body - stream) - 4));
                    break;
                default: break;
            }
        });
    }

    /// The bodies of the record at `at`, less its first `skip` bytes, and of the CONTINUE records right after it in
    /// the sheet's substream, in order.
    std::vector<std::span<const std::uint8_t>> bodies_from(const SheetRecords& records, std::size_t at,
                                                           std::size_t skip) const {
        const auto* stream = reinterpret_cast<const std::uint8_t*>(stream_.data());
        std::vector<std::span<const std::uint8_t>> bodies{{stream + at + 4 + skip, u16(stream + at + 2) - skip}};
        for (std::size_t end = at + 4 + u16(stream + at + 2);
             end + 4 <= records.end && u16(stream + end) == continued && end + 4 + u16(stream + end + 2) <= records.end;
             end += 4 + u16(stream + end + 2)) {
            bodies.emplace_back(stream + end + 4, u16(stream + end + 2));
        }
        return bodies;
    }

    /// The text that these bodies hold, read as the shared texts are: half of a pair of surrogates stands as U+FFFD
    /// here and does not refuse the workbook, but a text that claims more characters than the bodies hold does.
    std::string text_of(std::vector<std::span<const std::uint8_t>> bodies) const {
        std::string text;
        (void)ContinuedRecords(path_, std::move(bodies)).text(text, LoneSurrogates::replaced);
        return text;
    }

    /// The bytes of these bodies end to end.
    static std::string joined(const std::vector<std::span<const std::uint8_t>>& bodies) {
        std::string bytes;
        for (const auto body : bodies) bytes.append(reinterpret_cast<const char*>(body.data()), body.size());
        return bytes;
    }

    static std::span<const std::uint8_t> as_span(const std::string& bytes) {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }

    /// The text of a LABEL or RSTRING record at `at`: the cell, then its text; an RSTRING's formatting runs follow. A
    /// record too long for one goes on in CONTINUE records, whose bytes follow on from it.
    std::string own_text(const SheetRecords& records, std::size_t at) const {
        const auto bodies = bodies_from(records, at, 6);
        return bodies.size() == 1 ? text_of(bodies) : text_of({as_span(joined(bodies))});
    }

    /// The text of the STRING record at `at`, a formula's result. A text too long for one record goes on in CONTINUE
    /// records: each begins with flags of its own that say whether its characters take one byte or two, as in the
    /// shared texts, or, as another writer has it, the bytes of all of them follow on from the first, wherever a
    /// record ends among them. The second is read where the first leaves bytes over or too few.
    std::string formula_text(const SheetRecords& records, std::size_t at) const {
        const auto bodies = bodies_from(records, at, 0);
        return bodies.size() == 1 || fit_with_flags(bodies) ? text_of(bodies) : text_of({as_span(joined(bodies))});
    }

    /// Whether the characters of the text that these bodies hold fill them exactly when each body after the first
    /// starts with flags of its own.
    static bool fit_with_flags(const std::vector<std::span<const std::uint8_t>>& bodies) {
        if (bodies[0].size() < 3) return false;
        std::size_t left = u16(bodies[0].data());
        bool wide = bodies[0][2] & 1;
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            const std::span<const std::uint8_t> body = bodies[k];
            const std::size_t start = k == 0 ? 3 : 1;
            if (body.size() < start) return false;
            if (k > 0) wide = body[0] & 1;
            const std::size_t width = wide ? 2 : 1, bytes = body.size() - start;
            if (bytes % width != 0 || bytes / width > left) return false;
            left -= bytes / width;
        }
        return left == 0;
    }

    std::string path_;
    std::string stream_;
    StreamLayout layout_;
    SharedTexts shared_;
    std::vector<ListedWorksheet> worksheets_;
    std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<WorkbookFile::Reader> xls_reader(std::string path) {
    return std::make_unique<XlsReader>(std::move(path));
}

std::vector<std::string> xls_sheet_names(std::string_view path) {
    // The sheets' cells and the texts that they share are passed over, so that neither their damage nor their size
    // matters here.
    return names_of(listed_worksheets(path, scan(path, workbook_stream(path), false)));
}

}  // namespace kovalt

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <zip.h>

#include "base/strings.h"
#include "platform/error.h"
#include "table/workbook_readers.h"
#include "table/xlsx_escapes.h"
#include "table/xml_pull.h"

namespace kovalt {
namespace {

/// Deflate inflates at most 1032 bytes from one; a few bytes more for stored entries and headers.
constexpr std::int64_t most_inflation = 1032;
/// No part of a workbook that is read here may inflate beyond this.
constexpr std::int64_t largest_part = std::int64_t{1} << 31;

class Archive {
public:
    Archive(std::string_view path, std::string_view bytes) : path_(path), bytes_(std::int64_t(bytes.size())) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) archive_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        if (source && !archive_) zip_source_free(source);
        zip_error_fini(&error);
        if (!archive_) refuse("is no readable workbook: its zip archive is damaged");
    }

    bool has(const std::string& name) const { return zip_name_locate(archive_.get(), name.c_str(), 0) >= 0; }

    /// The part inflated as it is read, after its declared size was checked against its compressed bytes: a reader of
    /// so many bytes at most, and its declared size.
    std::pair<XmlPull::Source, std::int64_t> part(const std::string& name) const {
        const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
        if (index < 0) refuse(fmt::format("lacks its part {}", name));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_COMP_SIZE)) {
            refuse(fmt::format("has a damaged part {}", name));
        }
        // An entry's stated compressed size is believed no further than the archive's own bytes.
        const auto size = std::int64_t(stat.size), compressed = std::min(std::int64_t(stat.comp_size), bytes_);
        if (size > largest_part || size > most_inflation * compressed + 1024) {
            refuse(fmt::format("has a part {} that claims {} bytes from {}", name, size, compressed));
        }
        zip_file_t* opened = zip_fopen_index(archive_.get(), zip_uint64_t(index), 0);
        if (!opened) refuse(fmt::format("has a damaged part {}", name));
        const std::shared_ptr<zip_file_t> file(opened, &zip_fclose);
        auto left = std::make_shared<std::int64_t>(size);
        XmlPull::Source source = [this, name, file, left](std::span<char> into) -> std::size_t {
            if (*left == 0) return 0;
            const auto wanted = std::min<std::int64_t>(*left, std::ssize(into));
            const zip_int64_t n = zip_fread(file.get(), into.data(), zip_uint64_t(wanted));
            if (n <= 0) refuse(fmt::format("has a damaged part {}", name));
            *left -= n;
            return std::size_t(n);
        };
        return {std::move(source), size};
    }

    [[noreturn]] void refuse(std::string_view why) const { throw FileError(fmt::format("{} {}.", path_, why)); }

private:
    std::string path_;
    std::int64_t bytes_;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive_{nullptr, &zip_discard};
};

/// A part read as a stream of XML, whose faults of syntax are refused in the workbook's name.
class PartReader {
public:
    PartReader(const Archive& archive, const std::string& part) : archive_(archive), part_(part) {
        auto [source, size] = archive.part(part);
        size_ = size;
        xml_.emplace(std::move(source));
    }

    const std::string& part() const { return part_; }
    std::int64_t size() const { return size_; }
    std::string_view attribute(std::string_view name) const { return xml_->attribute(name); }

    /// Calls visit(name) at the start of each child of the current element (of the document, at first), and
    /// visit("") for each of its texts; a child that the visit does not read to its end is passed over. Returns at
    /// the current element's end.
    template <class Visit>
    void children(const Visit& visit) {
        for (;;) {
            const XmlPull::Event event = next();
            if (event == XmlPull::Event::end || event == XmlPull::Event::end_of_document) return;
            if (event == XmlPull::Event::text) {
                visit(std::string_view());
                continue;
            }
            const int depth = xml_->depth();
            visit(xml_->name());
            if (last_ != XmlPull::Event::end || xml_->depth() != depth) guarded([&] { xml_->skip_element(); });
            last_ = XmlPull::Event::end;
        }
    }

    /// The first text directly within the current element, which is read to its end.
    std::string first_text() {
        std::string text;
        bool found = false;
        xml_->keep_texts(true);
        children([&](std::string_view name) {
            if (name.empty() && !std::exchange(found, true)) text = xml_->text();
        });
        xml_->keep_texts(false);
        return text;
    }

    /// The texts of all runs of a rich or plain text, less its phonetic hints; the current element is read to its end.
    std::string rich_text() {
        std::string text;
        children([&](std::string_view name) {
            if (name == "t") {
                text += first_text();
            } else if (name == "r") {
                bool seen = false;
                children([&](std::string_view run) {
                    if (run == "t" && !std::exchange(seen, true)) text += first_text();
                });
            }
        });
        return decoded_xlsx_text(std::move(text));
    }

    [[noreturn]] void refuse(std::string_view why) const { archive_.refuse(why); }

private:
    template <class Step>
    auto guarded(const Step& step) {
        try {
            return step();
        } catch (const XmlSyntaxError& fault) {
            archive_.refuse(fmt::format("has a damaged part {}: {}", part_, fault.what()));
        }
    }

    XmlPull::Event next() {
        return guarded([&] { return last_ = xml_->next(); });
    }

    const Archive& archive_;
    std::string part_;
    std::int64_t size_ = 0;
    std::optional<XmlPull> xml_;
    XmlPull::Event last_ = XmlPull::Event::start;
};

/// Calls read() for the first child of the current element named `wanted` alone.
template <class Read>
void once(PartReader& reader, std::string_view wanted, const Read& read) {
    bool seen = false;
    reader.children([&](std::string_view name) {
        if (name == wanted && !std::exchange(seen, true)) read();
    });
}

/// A part's name from a relationship's target, relative to the folder of the part that refers to it.
std::string part_name(std::string_view folder, std::string_view target) {
    if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
    std::string name(folder);
    while (target.starts_with("../")) {
        target.remove_prefix(3);
        const auto slash = name.find_last_of('/', name.size() >= 2 ? name.size() - 2 : 0);
        name = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    }
    return name + std::string(target);
}

/// Row and column from 0 of a reference such as "B3"; false for anything else or beyond a worksheet.
bool parse_reference(std::string_view reference, int& row, int& column) {
    std::size_t i = 0;
    int c = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 3)
        c = c * 26 + (reference[i++] - 'A' + 1);
    if (c == 0 || c > most_sheet_columns) return false;
    int r = 0;
    const auto [end, error] = std::from_chars(reference.data() + i, reference.data() + reference.size(), r);
    if (error != std::errc() || end != reference.data() + reference.size() || r < 1 || r > most_sheet_rows)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

/// The day that a workbook counts its dates from: serial number 0 is 1900-01-00 (in truth 1899-12-31), or 1904-01-01
/// in a workbook of the 1904 system.
enum class DateSystem { from_1900, from_1904 };

/// Takes a number of exactly `digits` digits from the front of `text`.
bool take_digits(std::string_view& text, int digits, int& x) {
    if (text.size() < std::size_t(digits)) return false;
    x = 0;
    for (const char c : text.substr(0, std::size_t(digits))) {
        if (c < '0' || c > '9') return false;
        x = 10 * x + (c - '0');
    }
    text.remove_prefix(std::size_t(digits));
    return true;
}

bool take_char(std::string_view& text, char c) {
    if (!text.starts_with(c)) return false;
    text.remove_prefix(1);
    return true;
}

/// The serial number of an ISO 8601 date, time of day, or both, as "2021-03-04", "12:30:15.5" or
/// "2021-03-04T12:30", perhaps with a final "Z": what a date cell of the workbook holds. In the 1900 system the
/// spreadsheet programs count a day 1900-02-29, so that 1900-02-28 is 59 and 1900-03-01 is 61. Nothing for another
/// text.
std::optional<double> iso_serial(std::string_view text, DateSystem system) {
    using namespace std::chrono;
    if (text.ends_with('Z')) text.remove_suffix(1);
    double serial = 0;
    if (text.size() >= 10 && text[4] == '-') {
        int y = 0, m = 0, d = 0;
        if (!take_digits(text, 4, y) || !take_char(text, '-') || !take_digits(text, 2, m) || !take_char(text, '-') ||
            !take_digits(text, 2, d)) {
            return std::nullopt;
        }
        const year_month_day date{year(y), month(unsigned(m)), day(unsigned(d))};
        if (!date.ok()) return std::nullopt;
        const year_month_day origin = system == DateSystem::from_1904 ? 1904y / January / 1 : 1899y / December / 30;
        auto days = (sys_days(date) - sys_days(origin)).count();
        if (system == DateSystem::from_1900 && days < 61) --days;
        serial = double(days);
        if (text.empty()) return serial;
        if (!take_char(text, 'T')) return std::nullopt;
    }
    int hours = 0, minutes = 0, whole_seconds = 0;
    if (!take_digits(text, 2, hours) || !take_char(text, ':') || !take_digits(text, 2, minutes) || hours > 23 ||
        minutes > 59) {
        return std::nullopt;
    }
    double seconds = 0;
    if (take_char(text, ':')) {
        const std::string_view written = text;
        if (!take_digits(text, 2, whole_seconds) || whole_seconds > 59) return std::nullopt;
        if (take_char(text, '.')) {
            if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
            text = {};
        }
        std::from_chars(written.data(), written.data() + written.size(), seconds);
    }
    if (!text.empty()) return std::nullopt;
    return serial + (3600 * hours + 60 * minutes + seconds) / 86400;
}

/// A cell that refers to a shared text, which is read after the sheets: only the texts that cells refer to are kept.
struct SharedCell {
    std::size_t sheet;
    int row, column;
    std::uint32_t index;
};

/// Stands for a shared text until it is read; no text of a workbook holds a NUL.
constexpr std::string_view shared_text_to_come("\0", 1);

/// The shared texts of the workbook: their number, or with `wanted` (sorted, each once) the texts of those alone.
std::size_t read_shared_texts(const Archive& archive, const std::string& part, std::span<const std::uint32_t> wanted,
                              std::vector<std::string>* texts) {
    PartReader reader(archive, part);
    std::size_t count = 0;
    once(reader, "sst", [&] {
        reader.children([&](std::string_view name) {
            if (name != "si") return;
            if (texts && texts->size() < wanted.size() && wanted[texts->size()] == count) {
                texts->push_back(reader.rich_text());
            }
            ++count;
        });
    });
    return count;
}

void read_sheet(const Archive& archive, const std::string& part, std::size_t shared_count, DateSystem dates,
                std::size_t sheet_number, Worksheet& sheet, std::vector<SharedCell>& shared_cells) {
    PartReader reader(archive, part);
    // The sheet grows as its cells come; room is made beforehand only for what its bytes account for.
    const std::int64_t allowed = cells_allowed_for(reader.size());
    const auto set_value = [&](int row, int column, std::string_view type, const std::string& value) {
        if (type == "s") {
            std::size_t index = shared_count;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
            if (error != std::errc() || index >= shared_count) {
                reader.refuse(fmt::format("refers to a shared text \"{}\" that it lacks", value));
            }
            sheet.set_text(row, column, shared_text_to_come);
            shared_cells.push_back({sheet_number, row, column, std::uint32_t(index)});
        } else if (type == "d") {
            // A date that is no ISO date stays a text.
            if (const std::optional<double> serial = iso_serial(value, dates)) {
                sheet.set_number(row, column, *serial);
            } else {
                sheet.set_text(row, column, value);
            }
        } else if (type == "inlineStr") {
            sheet.set_text(row, column, value);
        } else if (type == "str") {
            sheet.set_text(row, column, decoded_xlsx_text(value));
        } else if (type == "b") {
            sheet.set_boolean(row, column, value == "1");
        } else if (type == "e") {
            sheet.set_error(row, column, value);
        } else {
            // Blanks, tabs and line breaks may stand around a number, and a plus sign before it.
            std::string_view text = trimmed_view(value, " \t\n\r\f\v");
            if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
            // An empty value, as some writers give a NaN, holds no number either.
            if (text.empty()) return sheet.set_text(row, column, "");
            double x = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
            if ((error != std::errc() && error != std::errc::result_out_of_range) || end != text.data() + text.size()) {
                reader.refuse(
                    fmt::format("has a number \"{}\" in cell {} of {}", text, cell_reference(row, column), part));
            }
            if (error == std::errc::result_out_of_range) {
                // Beyond what a double holds: too small is 0, and too large holds no number, as a text holds none.
                x = std::strtod(std::string(text).c_str(), nullptr);
                if (std::isinf(x)) return sheet.set_text(row, column, text);
            }
            sheet.set_number(row, column, x);
        }
    };
    const auto read_cell = [&](int row, int& column) {
        const std::string reference(reader.attribute("r"));
        const std::string type(reader.attribute("t"));
        int cell_row = row;
        if (!reference.empty()) {
            if (!parse_reference(reference, cell_row, column) || cell_row != row) {
                reader.refuse(fmt::format("has a cell \"{}\" out of place in {}", reference, part));
            }
        } else if (++column >= most_sheet_columns) {
            reader.refuse(fmt::format("has too many columns in {}", part));
        }
        const bool inline_text = type == "inlineStr";
        std::optional<std::string> value;
        bool formula = false;
        // An error value written as a formula of itself alone, which holds its text as a text result.
        bool error_formula = false;
        reader.children([&](std::string_view name) {
            if (name == "f") {
                formula = true;
                if (type == "str") error_formula = is_error_literal(reader.first_text());
            } else if (name == (inline_text ? "is" : "v") && !value) {
                value = inline_text ? reader.rich_text() : reader.first_text();
            }
        });
        // A formula whose result was never stored, as some programs write them, holds no number: an empty text, which
        // keeps its place in the used range. A text result may be blank.
        const bool blank = value && type != "str" && value->find_first_not_of(' ') == std::string::npos;
        if (formula && !inline_text && (!value || blank)) {
            sheet.set_text(row, column, "");
        } else if (value && error_formula && is_error_literal(*value)) {
            sheet.set_error(row, column, *value);
        } else if (value) {
            set_value(row, column, type, *value);
        }
    };
    const auto read_data = [&] {
        int row = -1;
        reader.children([&](std::string_view name) {
            if (name != "row") return;
            const std::string_view number = reader.attribute("r");
            if (!number.empty()) {
                int parsed = 0;
                const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
                if (error != std::errc() || end != number.data() + number.size() || parsed < 1 ||
                    parsed > most_sheet_rows) {
                    reader.refuse(fmt::format("has a row numbered \"{}\" in {}", number, part));
                }
                row = parsed - 1;
            } else if (++row >= most_sheet_rows) {
                reader.refuse(fmt::format("has too many rows in {}", part));
            }
            int column = -1;
            reader.children([&](std::string_view cell) {
                if (cell == "c") read_cell(row, column);
            });
        });
    };
    once(reader, "worksheet", [&] {
        bool dimension_seen = false, data_seen = false;
        reader.children([&](std::string_view name) {
            if (name == "dimension" && !std::exchange(dimension_seen, true)) {
                // The extent first, so that the cells are allocated once and only for a sheet that its bytes account
                // for.
                const std::string_view extent = reader.attribute("ref");
                if (int row = 0, column = 0; parse_reference(extent.substr(extent.find(':') + 1), row, column) &&
                                             std::int64_t{row + 1} * (column + 1) <= allowed) {
                    sheet.reserve(std::int64_t{row + 1} * (column + 1));
                }
            } else if (name == "sheetData" && !std::exchange(data_seen, true)) {
                read_data();
            }
        });
    });
}

/// The parts that a workbook's list of sheets leads to: each relationship's target by its id, and the shared texts.
struct BookParts {
    std::string book;
    std::unordered_map<std::string, std::string> targets;
    /// The ids of the relationships to sheets that hold no cells: chart sheets, dialog sheets and macro sheets.
    std::unordered_set<std::string> without_cells;
    std::string shared;
};

/// Whether a relationship of this type leads to a sheet that holds no cells.
bool holds_no_cells(std::string_view type) {
    return type.ends_with("/chartsheet") || type.ends_with("/dialogsheet") || type.ends_with("/xlMacrosheet") ||
           type.ends_with("/xlIntlMacrosheet");
}

/// Calls visit() with the reader at each child of a part's first Relationships element.
template <class Visit>
void for_each_relationship(const Archive& archive, const std::string& part, const Visit& visit) {
    PartReader reader(archive, part);
    once(reader, "Relationships",
         [&] { reader.children([&](std::string_view name) { visit(name.empty() ? nullptr : &reader); }); });
}

/// An archive without the part of a workbook is told for what it is: an OpenDocument spreadsheet, which names its
/// kind in its entry "mimetype", or another zip archive.
[[noreturn]] void refuse_as_no_workbook(const Archive& archive) {
    constexpr std::string_view spreadsheet = "application/vnd.oasis.opendocument.spreadsheet";
    if (archive.has("mimetype")) {
        auto [source, size] = archive.part("mimetype");
        std::string kind(std::size_t(std::min<std::int64_t>(size, 128)), '\0');
        kind.resize(kind.empty() ? 0 : source(kind));
        if (kind.starts_with(spreadsheet)) {
            archive.refuse(
                "is an OpenDocument spreadsheet, which Kovalt cannot open: save it as .xlsx or .xls in "
                "the spreadsheet program, and open that");
        }
    }
    archive.refuse("is a zip archive that holds no workbook");
}

BookParts book_parts(const Archive& archive) {
    BookParts parts{.book = "xl/workbook.xml"};
    if (archive.has("_rels/.rels")) {
        bool found = false;
        for_each_relationship(archive, "_rels/.rels", [&](const PartReader* r) {
            if (r && !found && r->attribute("Type").ends_with("/officeDocument")) {
                parts.book = part_name("", r->attribute("Target"));
                found = true;
            }
        });
    }
    if (!archive.has(parts.book)) refuse_as_no_workbook(archive);
    const std::string folder = parts.book.substr(0, parts.book.find_last_of('/') + 1);
    const std::string rels_part = folder + "_rels/" + parts.book.substr(folder.size()) + ".rels";
    for_each_relationship(archive, rels_part, [&](const PartReader* r) {
        // A text among the relationships counts as one without attributes.
        const auto attribute = [&](std::string_view name) { return r ? r->attribute(name) : std::string_view(); };
        const std::string target = part_name(folder, attribute("Target"));
        if (attribute("Type").ends_with("/sharedStrings")) parts.shared = target;
        if (holds_no_cells(attribute("Type"))) parts.without_cells.emplace(attribute("Id"));
        parts.targets[std::string(attribute("Id"))] = target;
    });
    return parts;
}

/// Calls visit(name, part) for each worksheet of the workbook, in order, and returns the system of its dates.
template <class Visit>
DateSystem for_each_sheet(const Archive& archive, const BookParts& parts, const Visit& visit) {
    PartReader reader(archive, parts.book);
    DateSystem dates = DateSystem::from_1900;
    bool is_workbook = false;
    once(reader, "workbook", [&] {
        is_workbook = true;
        bool properties_seen = false, sheets_seen = false;
        reader.children([&](std::string_view name) {
            if (name == "workbookPr" && !std::exchange(properties_seen, true)) {
                const std::string_view from_1904 = reader.attribute("date1904");
                if (from_1904 == "1" || from_1904 == "true") dates = DateSystem::from_1904;
            } else if (name == "sheets" && !std::exchange(sheets_seen, true)) {
                reader.children([&](std::string_view child) {
                    if (child != "sheet") return;
                    const auto target = parts.targets.find(std::string(reader.attribute("id")));
                    if (target == parts.targets.end())
                        archive.refuse(fmt::format("lacks the sheet {}", reader.attribute("name")));
                    if (!parts.without_cells.contains(target->first))
                        visit(decoded_xlsx_text(std::string(reader.attribute("name"))), target->second);
                });
            }
        });
    });
    // Such as a document of words, whose main part is no workbook.
    if (!is_workbook) refuse_as_no_workbook(archive);
    return dates;
}

}  // namespace

namespace {

class XlsxReader final : public WorkbookFile::Reader {
public:
    XlsxReader(std::string path, std::string bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)), archive_(path_, bytes_), parts_(book_parts(archive_)) {
        const bool has_shared = !parts_.shared.empty() && archive_.has(parts_.shared);
        shared_count_ = has_shared ? read_shared_texts(archive_, parts_.shared, {}, nullptr) : 0;
        dates_ = for_each_sheet(archive_, parts_, [&](const std::string& name, const std::string& part) {
            names_.push_back(name);
            parts_of_sheets_.push_back(part);
        });
    }

    const std::vector<std::string>& sheet_names() const override { return names_; }

    std::vector<Worksheet> sheets(std::span<const std::size_t> which) const override {
        std::vector<Worksheet> read;
        std::vector<SharedCell> shared_cells;
        for (const std::size_t k : which) {
            const std::size_t number = read.size();
            read_sheet(archive_, parts_of_sheets_.at(k), shared_count_, dates_, number, read.emplace_back(names_.at(k)),
                       shared_cells);
        }
        if (shared_cells.empty()) return read;

        std::vector<std::uint32_t> wanted;
        wanted.reserve(shared_cells.size());
        for (const SharedCell& cell : shared_cells) wanted.push_back(cell.index);
        std::ranges::sort(wanted);
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        std::vector<std::string> texts;
        read_shared_texts(archive_, parts_.shared, wanted, &texts);
        // The last value given to a cell is the one it keeps, so the cells are filled from the last.
        for (auto cell = shared_cells.rbegin(); cell != shared_cells.rend(); ++cell) {
            Worksheet& sheet = read[cell->sheet];
            if (sheet.kind(cell->row, cell->column) != SheetValue::text ||
                sheet.text(cell->row, cell->column) != shared_text_to_come) {
                continue;
            }
            const auto text = std::ranges::lower_bound(wanted, cell->index) - wanted.begin();
            sheet.set_text(cell->row, cell->column, texts.at(std::size_t(text)));
        }
        return read;
    }

private:
    std::string path_;
    std::string bytes_;
    Archive archive_;
    BookParts parts_;
    std::size_t shared_count_ = 0;
    DateSystem dates_ = DateSystem::from_1900;
    std::vector<std::string> names_, parts_of_sheets_;
};

}  // namespace

std::unique_ptr<WorkbookFile::Reader> xlsx_reader(std::string path, std::string bytes) {
    return std::make_unique<XlsxReader>(std::move(path), std::move(bytes));
}

std::vector<std::string> xlsx_sheet_names(std::string_view path, std::string_view bytes) {
    const Archive archive(path, bytes);
    std::vector<std::string> names;
    (void)for_each_sheet(archive, book_parts(archive),
                         [&](const std::string& name, const std::string&) { names.emplace_back(name); });
    return names;
}

}  // namespace kovalt

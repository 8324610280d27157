#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>
#include <pugixml.hpp>
#include <zip.h>

#include "platform/error.h"
#include "table/workbook_readers.h"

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

    /// The part inflated, after its declared size was checked against its compressed bytes.
    std::string part(const std::string& name) const {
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
        std::string bytes(std::size_t(size), '\0');
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_.get(), zip_uint64_t(index), 0),
                                                                &zip_fclose);
        if (!file) refuse(fmt::format("has a damaged part {}", name));
        std::int64_t done = 0;
        while (done < size) {
            const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, zip_uint64_t(size - done));
            if (n <= 0) refuse(fmt::format("has a damaged part {}", name));
            done += n;
        }
        return bytes;
    }

    [[noreturn]] void refuse(std::string_view why) const { throw FileError(fmt::format("{} {}.", path_, why)); }

private:
    std::string path_;
    std::int64_t bytes_;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive_{nullptr, &zip_discard};
};

pugi::xml_document parse(const Archive& archive, std::string& bytes, std::string_view part) {
    pugi::xml_document document;
    const auto result =
        document.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) archive.refuse(fmt::format("has a damaged part {}: {}", part, result.description()));
    return document;
}

/// Names are compared without their namespace prefix, which a writer may choose.
std::string_view local(const char* name) {
    const std::string_view whole(name);
    const auto colon = whole.find(':');
    return colon == std::string_view::npos ? whole : whole.substr(colon + 1);
}

pugi::xml_node child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && local(c.name()) == name) return c;
    }
    return {};
}

const char* attribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (local(a.name()) == name) return a.value();
    }
    return "";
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

/// The texts of all runs of a rich or plain text, less its phonetic hints.
std::string text_of(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        const std::string_view name = local(c.name());
        if (name == "t") {
            text += c.child_value();
        } else if (name == "r") {
            text += child(c, "t").child_value();
        }
    }
    return text;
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

void read_sheet(const Archive& archive, const std::string& part, const std::vector<std::string>& shared,
                Worksheet& sheet) {
    std::string bytes = archive.part(part);
    const auto size = std::int64_t(bytes.size());
    const pugi::xml_document document = parse(archive, bytes, part);
    const pugi::xml_node data = child(child(document, "worksheet"), "sheetData");
    // The extent first, so that the cells are allocated once and only for a sheet that its bytes account for.
    const auto walk = [&](const auto& visit) {
        int row = -1;
        for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
            if (local(r.name()) != "row") continue;
            const char* number = attribute(r, "r");
            if (*number) {
                int parsed = 0;
                const std::string_view text(number);
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
                if (error != std::errc() || end != text.data() + text.size() || parsed < 1 ||
                    parsed > most_sheet_rows) {
                    archive.refuse(fmt::format("has a row numbered \"{}\" in {}", text, part));
                }
                row = parsed - 1;
            } else if (++row >= most_sheet_rows) {
                archive.refuse(fmt::format("has too many rows in {}", part));
            }
            int column = -1;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
                if (local(c.name()) != "c") continue;
                const char* reference = attribute(c, "r");
                int cell_row = row;
                if (*reference) {
                    if (!parse_reference(reference, cell_row, column) || cell_row != row) {
                        archive.refuse(fmt::format("has a cell \"{}\" out of place in {}", reference, part));
                    }
                } else if (++column >= most_sheet_columns) {
                    archive.refuse(fmt::format("has too many columns in {}", part));
                }
                visit(row, column, c);
            }
        }
    };
    const auto value_of = [](pugi::xml_node c) {
        const std::string_view type = attribute(c, "t");
        return type == "inlineStr" ? child(c, "is") : child(c, "v");
    };
    // The sheet grows as its cells come, never beyond what its bytes account for.
    const std::int64_t allowed = cells_allowed_for(size);
    const std::string_view extent = attribute(child(child(document, "worksheet"), "dimension"), "ref");
    if (int row = 0, column = 0; parse_reference(extent.substr(extent.find(':') + 1), row, column) &&
                                 std::int64_t{row + 1} * (column + 1) <= allowed) {
        sheet.reserve(std::int64_t{row + 1} * (column + 1));
    }
    walk([&](int row, int column, pugi::xml_node c) {
        const pugi::xml_node value = value_of(c);
        if (!value) return;
        if (std::int64_t{std::max(row + 1, sheet.rows())} * std::max(column + 1, sheet.columns()) > allowed) {
            archive.refuse(fmt::format("has a sheet {} whose cells up to {} its {} bytes cannot hold", sheet.name,
                                       cell_reference(row, column), size));
        }
        const std::string_view type = attribute(c, "t");
        if (type == "s") {
            std::size_t index = shared.size();
            const std::string_view text = value.child_value();
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
            if (error != std::errc() || index >= shared.size()) {
                archive.refuse(fmt::format("refers to a shared text \"{}\" that it lacks", text));
            }
            sheet.set_text(row, column, shared[index]);
        } else if (type == "inlineStr") {
            sheet.set_text(row, column, text_of(value));
        } else if (type == "str" || type == "d") {
            sheet.set_text(row, column, value.child_value());
        } else if (type == "b") {
            sheet.set_boolean(row, column, std::string_view(value.child_value()) == "1");
        } else if (type == "e") {
            sheet.set_error(row, column, value.child_value());
        } else {
            std::string_view text = value.child_value();
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            double x = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
            if (error != std::errc() || end != text.data() + text.size()) {
                archive.refuse(
                    fmt::format("has a number \"{}\" in cell {} of {}", text, cell_reference(row, column), part));
            }
            sheet.set_number(row, column, x);
        }
    });
}

/// The parts that a workbook's list of sheets leads to: each relationship's target by its id, and the shared texts.
struct BookParts {
    std::string book;
    std::unordered_map<std::string, std::string> targets;
    std::string shared;
};

BookParts book_parts(const Archive& archive) {
    BookParts parts{.book = "xl/workbook.xml"};
    if (archive.has("_rels/.rels")) {
        std::string rels = archive.part("_rels/.rels");
        const pugi::xml_document document = parse(archive, rels, "_rels/.rels");
        for (pugi::xml_node r : child(document, "Relationships").children()) {
            if (std::string_view(attribute(r, "Type")).ends_with("/officeDocument")) {
                parts.book = part_name("", attribute(r, "Target"));
                break;
            }
        }
    }
    const std::string folder = parts.book.substr(0, parts.book.find_last_of('/') + 1);
    const std::string rels_part = folder + "_rels/" + parts.book.substr(folder.size()) + ".rels";
    std::string rels = archive.part(rels_part);
    const pugi::xml_document document = parse(archive, rels, rels_part);
    for (pugi::xml_node r : child(document, "Relationships").children()) {
        const std::string target = part_name(folder, attribute(r, "Target"));
        if (std::string_view(attribute(r, "Type")).ends_with("/sharedStrings")) parts.shared = target;
        parts.targets[attribute(r, "Id")] = target;
    }
    return parts;
}

/// Calls visit(name, part) for each sheet of the workbook, in order.
template <class Visit>
void for_each_sheet(const Archive& archive, const BookParts& parts, const Visit& visit) {
    std::string xml = archive.part(parts.book);
    const pugi::xml_document document = parse(archive, xml, parts.book);
    for (pugi::xml_node s : child(child(document, "workbook"), "sheets").children()) {
        if (local(s.name()) != "sheet") continue;
        const auto target = parts.targets.find(attribute(s, "id"));
        if (target == parts.targets.end()) archive.refuse(fmt::format("lacks the sheet {}", attribute(s, "name")));
        visit(attribute(s, "name"), target->second);
    }
}

}  // namespace

Workbook read_xlsx(std::string_view path, std::string_view bytes) {
    const Archive archive(path, bytes);
    const BookParts parts = book_parts(archive);
    std::vector<std::string> shared;
    if (!parts.shared.empty() && archive.has(parts.shared)) {
        std::string xml = archive.part(parts.shared);
        const pugi::xml_document document = parse(archive, xml, parts.shared);
        for (pugi::xml_node si : child(document, "sst").children()) {
            if (local(si.name()) == "si") shared.push_back(text_of(si));
        }
    }
    Workbook book;
    for_each_sheet(archive, parts, [&](const char* name, const std::string& part) {
        read_sheet(archive, part, shared, book.sheets.emplace_back(name));
    });
    return book;
}

std::vector<std::string> xlsx_sheet_names(std::string_view path, std::string_view bytes) {
    const Archive archive(path, bytes);
    std::vector<std::string> names;
    for_each_sheet(archive, book_parts(archive),
                   [&](const char* name, const std::string&) { names.emplace_back(name); });
    return names;
}

}  // namespace kovalt

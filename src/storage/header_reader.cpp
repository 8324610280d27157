/*
 * Reads a header field by field in file order, and compares the cells it announces with the length
 * of the data file. The version found by read_preamble decides the width of the sizes and the form
 * of the labels, so it must come first. Sizes are checked against the bytes left before memory is
 * taken for them. The data checks need a finished header, since they work from its cell type and
 * sizes.
 */
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/strings.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/user.h"
#include "storage/cell_codec.h"
#include "storage/header.h"
#include "storage/header_versions.h"

namespace kovalt {
namespace {

[[noreturn]] void reject(const InputFile& file, std::string_view problem) {
    throw FileError(fmt::format("{} in header file {}", problem, file.path()));
}

int numbered_version(std::string_view digits, const InputFile& file) {
    int version = 0;
    // from_chars stops at the first character that is no digit, so "60A4" fails here, while a
    // well-formed but unlisted number gets the message below.
    if (std::from_chars(digits.begin(), digits.end(), version).ptr != digits.end()) reject(file, "Unknown version");
    if (std::ranges::count(header_versions, version) == 0) {
        throw FileError(fmt::format(
            "Unable to identify this type of file ({}) . Was it created by a later version of KOVALT?", file.path()));
    }
    return version;
}

/// The magic and the date, both of which the oldest version may lack.
void read_preamble(InputFile& file, DatasetHeader& header) {
    // Upper case lets a magic in small letters pass. The length byte is at index 0, which puts the
    // "V" at index 1.
    const std::string magic = UpperCaseStr(file.read_string(dated_magic.size()));
    if (magic[1] == 'V') {
        header.version = numbered_version(std::string_view(magic).substr(2), file);
        header.date = file.read<drec>();
    } else if (magic == dated_magic) {
        header.date = file.read<drec>();
        // Label types 0 to 3 index header_versions, giving 4010, 4020, 5000 and 6000. A 4 would
        // reach 6404, which is marked by its "V" magic instead.
        if (header.date.labtype > labtype_of(wide_version)) reject(file, "Unknown version");
        header.version = header_versions[header.date.labtype];
    } else {
        header.version = header_versions.front();
        // The bytes just read were already the cell type and the sizes, so they are read again
        // from the start. The date stays all zero.
        file.seek(0);
    }
}

std::vector<DatasetHeader::Side> read_sizes(InputFile& file, int version) {
    constexpr std::string_view problem = "Problems reading data dimensions";
    const int ndim = file.read<std::int16_t>();
    const int width = version == wide_version ? 4 : 2;
    // Checked before the vector is made, so that the number of dimensions cannot ask for more than
    // the file holds.
    if (ndim < 1 || ndim * width > file.remaining()) reject(file, problem);
    std::vector<DatasetHeader::Side> sides(ndim);
    for (DatasetHeader::Side& side : sides) {
        side.size = version == wide_version ? file.read<std::int32_t>() : file.read<std::int16_t>();
        if (side.size < 0) reject(file, problem);
    }
    // A matrix count of 0 means one matrix: 5, 5, 0 is read as 5, 5, 1. Zero columns or rows stay
    // zero.
    if (ndim >= 3) sides[2].size = std::max(sides[2].size, 1);
    return sides;
}

std::string read_label(InputFile& file, int version) {
    if (const int slot = label_slot_size(version)) {
        const std::string bytes = file.read_string(slot);
        // substr stops at the end of the slot, so a length byte of 200 in a slot of 10 yields the
        // 9 bytes that follow it.
        return decode(bytes.substr(1, static_cast<std::uint8_t>(bytes[0])), Encoding::windows1252);
    }
    const int length = file.read<std::int16_t>();
    if (length < 0) reject(file, "Problems reading labels");
    const std::string bytes = file.read_string(length);
    // The whole counted text has been consumed even where only 255 bytes are kept, which leaves
    // the file at the next label.
    return version == 5000 ? decode(bytes.substr(0, 255), Encoding::windows1252) : decode(bytes, Encoding::utf16le);
}

}  // namespace

DatasetHeader read_header(InputFile& file) {
    DatasetHeader header;
    read_preamble(file, header);
    header.dt = file.read<datatype>();
    if (element_size(header.dt) == 0) reject(file, "Illegal datatype");
    std::vector<DatasetHeader::Side> sides = read_sizes(file, header.version);
    header.title = decode(file.read_string(file.read<std::uint8_t>()), Encoding::windows1252);

    const std::string has_labels = file.read_string(std::ssize(sides));
    for (std::size_t d = 0; d < sides.size(); ++d) {
        if (!has_labels[d]) continue;
        // Each label takes at least its slot, or the 2 bytes of its count. A million labels of
        // version 6000 thus need 2,000,000 bytes left before the vector grows.
        file.require(std::int64_t{sides[d].size} * std::max(label_slot_size(header.version), 2));
        sides[d].labels.resize(sides[d].size);
        for (std::string& label : sides[d].labels) label = read_label(file, header.version);
    }
    // Labels of further dimensions had to be read to reach the header's end, and are dropped now.
    // Missing dimensions get size 1 and no labels.
    sides.resize(3);
    header.columns = std::move(sides[0]);
    header.rows = std::move(sides[1]);
    header.matrices = std::move(sides[2]);
    return header;
}

std::optional<std::string> data_shortfall(const DatasetHeader& header, std::string_view header_path,
                                          std::string_view data_path, std::int64_t data_bytes) {
    const int nr = header.nr(), nc = header.nc(), nm = header.nm();
    const std::int64_t rows = std::int64_t{nr} * nm;
    const std::int64_t row_bytes = std::int64_t{lists_members(header.dt) ? 1 : nc} * element_size(header.dt);
    // Dividing avoids a product that could overflow. For 10 x 5 x 2 cells of 4 bytes, a row is 20
    // bytes and 20 rows are needed; 399 / 20 is 19, too few. The test of row_bytes keeps a dataset
    // without columns from dividing by zero.
    const bool too_short = row_bytes > 0 && rows > data_bytes / row_bytes;
    // A row of a member list takes one element whatever the number of columns, and an empty side
    // leaves no cells at all, so the data's length says nothing about these sizes.
    const bool unbacked = lists_members(header.dt) || nr == 0 || nc == 0;
    if (!too_short && !(unbacked && std::max({nr, nc, nm}) > largest_unbacked_size)) return std::nullopt;
    return fmt::format("The data file {} is too short for the {} x {} x {} cells that {} announces.", data_path, nr, nc,
                       nm, header_path);
}

void check_data_size(const DatasetHeader& header, std::string_view header_path, const InputFile& data) {
    if (std::optional<std::string> shortfall = data_shortfall(header, header_path, data.path(), data.remaining()))
        throw FileError(*shortfall);
}

void warn_of_surplus_cells(const DatasetHeader& header, std::string_view header_path, std::string_view data_path,
                           std::int64_t data_bytes) {
    const std::optional<std::int64_t> bytes = announced_data_bytes(header);
    if (!bytes || data_bytes <= *bytes) return;
    warn_about_data(
        fmt::format("The data file {} holds more than the {} x {} x {} cells that {} announces; only those are read.",
                    data_path, header.nr(), header.nc(), header.nm(), header_path));
}

std::optional<std::int64_t> announced_data_bytes(const DatasetHeader& header) {
    if (header.dt == datatype::nodelistdt) return std::nullopt;
    const std::int64_t row_bytes =
        std::int64_t{header.dt == datatype::setdt ? 1 : header.nc()} * element_size(header.dt);
    // This product fits 64 bits because check_data_size has already found that many bytes in the
    // data.
    return std::int64_t{header.nr()} * header.nm() * row_bytes;
}

}  // namespace kovalt

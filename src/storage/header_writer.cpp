#include <algorithm>
#include <limits>

#include "base/settings.h"
#include "base/strings.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "storage/header.h"
#include "storage/header_versions.h"

namespace kovalt {
namespace {

constexpr int largest_short = std::numeric_limits<std::int16_t>::max();

using Sides = std::vector<const DatasetHeader::Side*>;

bool labels_fit_code_page(const DatasetHeader::Side* side) {
    return std::ranges::all_of(side->labels, fits_windows1252);
}

int choose_version(const Sides& sides, const HeaderFormat& format) {
    const int largest = std::ranges::max(sides, {}, &DatasetHeader::Side::size)->size;
    if (largest > largest_short) return wide_version;
    if (format.style == HeaderStyle::older) return settings.UnicodeLabels ? 6000 : 5000;
    if (format.style == HeaderStyle::tkv5dataset) {
        return std::ranges::all_of(sides, labels_fit_code_page) ? 5000 : format.version.value_or(6000);
    }
    if (settings.FileVersionMethod == 1) return largest == largest_short ? wide_version : 6000;
    const int version = format.version.value_or(settings.FileVersion);
    return std::ranges::count(header_versions, version) != 0 ? version : wide_version;
}

template <class Stored>
void put(std::string& bytes, Stored value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class Count>
void put_counted(std::string& bytes, std::string_view text) {
    put(bytes, static_cast<Count>(text.size()));
    bytes += text;
}

std::string eight_bit(std::string_view text, int longest) {
    return encode(text, Encoding::windows1252).substr(0, longest);
}

void put_preamble(std::string& bytes, int version) {
    if (version == header_versions.front()) return;
    bytes += version == wide_version ? wide_magic : dated_magic;
    const LocalTime today = local_time();
    for (const int field : {today.year % 100, today.month, today.day, today.day_of_week, labtype_of(version)})
        put<std::uint16_t>(bytes, field);
}

void put_label(std::string& bytes, std::string_view label, int version) {
    if (const int slot = label_slot_size(version)) {
        const std::size_t end = bytes.size() + slot;
        put_counted<std::uint8_t>(bytes, eight_bit(label, slot - 1));
        bytes.resize(end);
    } else if (version == 5000) {
        put_counted<std::int16_t>(bytes, eight_bit(label, largest_short));
    } else {
        put_counted<std::int16_t>(bytes, encode(label, Encoding::utf16le).substr(0, largest_short - 1));
    }
}

}  // namespace

std::string encode_header(const DatasetHeader& header, const HeaderFormat& format) {
    Sides sides{&header.columns, &header.rows};
    if (header.nm() > 1 || !header.matrices.labels.empty()) sides.push_back(&header.matrices);
    const int version = choose_version(sides, format);

    std::string bytes;
    put_preamble(bytes, version);
    put(bytes, header.dt);
    put<std::int16_t>(bytes, sides.size());
    for (const auto* side : sides)
        version == wide_version ? put<std::int32_t>(bytes, side->size) : put<std::int16_t>(bytes, side->size);
    put_counted<std::uint8_t>(bytes, eight_bit(header.title, 255));
    for (const auto* side : sides) put<std::uint8_t>(bytes, !side->labels.empty());
    for (const auto* side : sides) {
        for (const std::string& label : side->labels)
            put_label(bytes, format.style == HeaderStyle::newer ? RemoveChar(label, '\t') : label, version);
    }
    return bytes;
}

}  // namespace kovalt

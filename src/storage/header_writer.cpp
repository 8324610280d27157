/*
 * Builds the bytes of a header in memory; writing them to a file is left to the caller. The
 * version is settled first, from sizes, style, settings and sometimes labels, since it fixes the
 * width of every later field. encode_header makes the bytes in one go, while HeaderEncoder lets
 * the caller supply the row labels between head and tail. Both use the same helpers in the same
 * order, which keeps their results alike.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "base/settings.h"
#include "base/strings.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/progress.h"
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
    // The largest side is found by its size; sides_of always gives at least two, so there is one
    // to find.
    const int largest = std::ranges::max(sides, {}, &DatasetHeader::Side::size)->size;
    // Size comes before style and settings: 32767 still fits 16 bits, 32768 does not.
    if (largest > largest_short) return wide_version;
    if (format.style == HeaderStyle::older) return settings.UnicodeLabels ? 6000 : 5000;
    if (format.style == HeaderStyle::tkv5dataset) {
        // The version in the format counts only once a label fails to fit the code page.
        return std::ranges::all_of(sides, labels_fit_code_page) ? 5000 : format.version.value_or(6000);
    }
    // This method looks neither at FileVersion nor at the format's version. A largest side of
    // exactly 32767 already gives 6404 here, 32766 gives 6000.
    if (settings.FileVersionMethod == 1) return largest == largest_short ? wide_version : 6000;
    const int version = format.version.value_or(settings.FileVersion);
    return std::ranges::count(header_versions, version) != 0 ? version : wide_version;
}

// The type decides the width in the file, so callers name it wherever the value's own type is
// wider.
template <class Stored>
void put(std::string& bytes, Stored value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The text must be cut beforehand to a length that Count can hold, or the count would not match
// the bytes after it.
template <class Count>
void put_counted(std::string& bytes, std::string_view text) {
    put(bytes, static_cast<Count>(text.size()));
    bytes += text;
}

std::string eight_bit(std::string_view text, int longest) {
    // Cut after encoding, when each character is one byte and none can be split.
    return encode(text, Encoding::windows1252).substr(0, longest);
}

void put_preamble(std::string& bytes, int version) {
    // Version 4010 begins directly with the cell type; read_preamble knows it by the absence of a
    // magic.
    if (version == header_versions.front()) return;
    bytes += version == wide_version ? wide_magic : dated_magic;
    const LocalTime today = local_time();
    // The order is that of drec. The label type at the end is what tells 4020, 5000 and 6000 apart
    // when read: 5000 writes 2, and header_versions[2] is 5000.
    for (const int field : {today.year % 100, today.month, today.day, today.day_of_week, labtype_of(version)})
        put<std::uint16_t>(bytes, field);
}

/// Most labels are ASCII without tabs, which every version takes a character at a time, with nothing to convert or
/// remove.
bool is_plain(std::string_view label) {
    return std::ranges::all_of(label, [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\t'; });
}

bool is_eight_bit(int version) { return label_slot_size(version) != 0 || version == 5000; }

/// A label already in the 8-bit code page.
void put_eight_bit_label(std::string& bytes, std::string_view label, int version) {
    if (const int slot = label_slot_size(version)) {
        // The end is fixed before writing, and resize fills up to it with zeros. "abc" in a slot
        // of 10 is the length 3, three letters and six zeros.
        const std::size_t end = bytes.size() + slot;
        put_counted<std::uint8_t>(bytes, label.substr(0, slot - 1));
        bytes.resize(end);
    } else {
        put_counted<std::int16_t>(bytes, label.substr(0, largest_short));
    }
}

void put_plain_label(std::string& bytes, std::string_view label, int version) {
    if (is_eight_bit(version)) return put_eight_bit_label(bytes, label, version);
    const std::size_t units = std::min<std::size_t>(label.size(), longest_held_label);
    const std::size_t start = bytes.size();
    // An ASCII character in little-endian UTF-16 is its own byte and a zero. The zeros are laid
    // down here, and the loop sets every other byte: "ab" becomes 4, 0, 'a', 0, 'b', 0.
    bytes.resize(start + sizeof(std::int16_t) + 2 * units, '\0');
    char* const out = bytes.data() + start;
    const auto count = static_cast<std::int16_t>(2 * units);
    std::memcpy(out, &count, sizeof count);
    for (std::size_t i = 0; i < units; ++i) out[sizeof count + 2 * i] = label[i];
}

void put_label(std::string& bytes, std::string_view label, int version, HeaderStyle style) {
    if (is_plain(label)) return put_plain_label(bytes, label, version);
    const std::string kept = style == HeaderStyle::newer ? RemoveChar(label, '\t') : std::string(label);
    // A byte of the 8-bit code page is a whole character; a pair of UTF-16 units is not cut.
    if (is_eight_bit(version)) return put_eight_bit_label(bytes, encode(kept, Encoding::windows1252), version);
    // At most 16383 units are kept, which makes 32766 bytes and so fits the signed 16-bit count.
    const std::string_view held = whole_characters_within(kept, longest_held_label, TextMeasure::utf16_units);
    put_counted<std::int16_t>(bytes, encode(held, Encoding::utf16le));
}

/// A side's labels. Millions of them take seconds, so STOP is heard between batches.
void put_labels(std::string& bytes, const std::vector<std::string>& labels, int version, HeaderStyle style) {
    constexpr std::size_t batch = 1 << 16;
    for (std::size_t l = 0; l < labels.size(); ++l) {
        // The first call comes before label 65536, then one every 65536 labels; a shorter side
        // makes none.
        if (l % batch == batch - 1) checkpoint();
        put_label(bytes, labels[l], version, style);
    }
}

// A single matrix without labels is left out, and read_header supplies its size of 1 again. The
// pointers lead into the header, which must outlive them.
Sides sides_of(const DatasetHeader& header) {
    Sides sides{&header.columns, &header.rows};
    if (header.nm() > 1 || !header.matrices.labels.empty()) sides.push_back(&header.matrices);
    return sides;
}

/// Everything before the labels of the rows.
std::string head_of(const DatasetHeader& header, const Sides& sides, int version, bool rows_labelled,
                    HeaderStyle style) {
    std::string bytes;
    put_preamble(bytes, version);
    put(bytes, header.dt);
    put<std::int16_t>(bytes, sides.size());
    for (const auto* side : sides)
        version == wide_version ? put<std::int32_t>(bytes, side->size) : put<std::int16_t>(bytes, side->size);
    put_counted<std::uint8_t>(bytes, eight_bit(header.title, longest_title));
    // The flags of all sides precede the first label. The rows' flag comes from the caller,
    // because HeaderEncoder holds no row labels to judge by. A set flag makes the reader expect
    // one label for each position.
    for (const auto* side : sides)
        put<std::uint8_t>(bytes, side == &header.rows ? rows_labelled : !side->labels.empty());
    put_labels(bytes, header.columns.labels, version, style);
    return bytes;
}

void put_labels_after_rows(std::string& bytes, const Sides& sides, int version, HeaderStyle style) {
    // Columns are written by head_of and rows by the caller, so only the matrices are left, if
    // they are a side at all.
    for (std::size_t s = 2; s < sides.size(); ++s) {
        put_labels(bytes, sides[s]->labels, version, style);
    }
}

}  // namespace

std::optional<std::string> title_problem(std::string_view title) {
    const std::u32string characters = to_code_points(title);
    // Characters are tried one at a time so that the message can name the first that does not fit.
    for (const char32_t c : characters) {
        if (!fits_windows1252(from_code_points({&c, 1})))
            return fmt::format("A dataset's title holds only the letters of Windows-1252, and \"{}\" is none of them.",
                               from_code_points({&c, 1}));
    }
    if (std::ssize(characters) > longest_title)
        return fmt::format("A dataset's title holds at most {} characters, and this one has {}.", longest_title,
                           characters.size());
    return std::nullopt;
}

std::string encode_header(const DatasetHeader& header, const HeaderFormat& format) {
    const Sides sides = sides_of(header);
    const int version = choose_version(sides, format);
    std::string bytes = head_of(header, sides, version, !header.rows.labels.empty(), format.style);
    put_labels(bytes, header.rows.labels, version, format.style);
    put_labels_after_rows(bytes, sides, version, format.style);
    return bytes;
}

int LabelRoom::longest() const {
    if (const int slot = label_slot_size(version)) return slot - 1;
    // The 8-bit labels of version 5000 read back as their first 255 characters.
    return version == 5000 ? 255 : longest_held_label;
}

bool LabelRoom::holds(std::string_view label) const {
    const std::size_t most = longest();
    // UTF-8 never takes fewer bytes than the encoded text has characters or units, so a short
    // label passes without being encoded. Five "é" in version 4010 are 10 bytes, over the limit of
    // 9, but encode to 5 and are held.
    if (is_eight_bit(version)) return label.size() <= most || encode(label, Encoding::windows1252).size() <= most;
    return label.size() <= most || encode(label, Encoding::utf16le).size() <= 2 * most;
}

LabelRoom label_room(const DatasetHeader& header, const HeaderFormat& format) {
    // The same choice as in encode_header, so the answer holds as long as header, format and
    // settings stay the same.
    return {choose_version(sides_of(header), format)};
}

HeaderEncoder::HeaderEncoder(DatasetHeader header, const HeaderFormat& format)
    : header_(std::move(header)), style_(format.style) {
    if (style_ == HeaderStyle::tkv5dataset)
        throw std::logic_error("A header whose version depends on its labels cannot be written before them.");
    header_.rows.labels.clear();
    // Chosen once, so that a change of settings between head, row labels and tail cannot mix
    // versions. The sides come from header_, as the parameter has been moved from.
    version_ = choose_version(sides_of(header_), format);
}

std::string HeaderEncoder::head() const {
    // With any rows at all they are flagged as labelled, so append_row_label must then be called
    // once for each row, even for an empty label.
    return head_of(header_, sides_of(header_), version_, header_.nr() > 0, style_);
}

void HeaderEncoder::append_row_label(std::string& bytes, std::string_view label) const {
    put_label(bytes, label, version_, style_);
}

std::string HeaderEncoder::tail() const {
    std::string bytes;
    put_labels_after_rows(bytes, sides_of(header_), version_, style_);
    return bytes;
}

}  // namespace kovalt

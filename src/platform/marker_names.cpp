/*
 * Turns the path of a pair's first target into the name of its marker, and that name into the
 * later names and pointers of its chain. A marker's name is a prefix and 16 hexadecimal digits; a
 * later place adds "-" and its number, a pointer "-i" and 16 digits more. The functions that read
 * a place back rely on that fixed length, so the two sides must change together. Nothing is kept
 * between calls.
 */
#include "platform/marker_names.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <fmt/format.h>
#include <sys/stat.h>

#include "platform/file_calls.h"
#include "platform/link_rule.h"
#include "platform/paths.h"
#include "platform/staging_names.h"

namespace kovalt::detail {

namespace fs = std::filesystem;

std::string lower_case(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The place is tested first because cutting at the last "-" is right only where a place number
// follows it.
Place first_in_chain(const Place& name) {
    return place_in_chain(name.name()) == 0 ? name : name.beside(name.name().substr(0, name.name().rfind('-')));
}

namespace {

/// Appends the 16 hexadecimal digits of `value`, as a load's look at a marker spells them, more cheaply than a format.
void append_hex16(std::string& text, std::uint64_t value) {
    constexpr std::string_view digits = "0123456789abcdef";
    // Starts at the top four bits, so leading zeros stay: 0x2a gives fourteen zeros and then "2a".
    for (int shift = 60; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xf];
}

}  // namespace

std::string marker_of(const std::string& target) {
    // A load looks for a marker before each read, so this is spelt out rather than split as a path: the marker's
    // name takes the place of the last component, which a path here ends with after its last "/".
    const std::size_t start = target.rfind('/') + 1;
    // Hashing the lower-case name gives "/a/Foo.txt" and "/a/foo.txt" one marker. The folder is
    // left out of the hash and keeps its case.
    const std::uint64_t hash = fnv1a(lower_case(target.substr(start)));
    std::string marker = target.substr(0, start);
    marker += marker_prefix;
    append_hex16(marker, hash);
    return marker;
}

Place marker_of(const Place& first) { return first.beside(file_name_of(marker_of(first.path()))); }

std::optional<Place> marker_for(std::string_view path) {
    const std::optional<WriteTarget> target = write_target(resolve_path(path));
    if (!target) return std::nullopt;
    return marker_of(place_of(*target));
}

std::optional<Place> marker_if_plain(std::string_view path) {
    const std::string given(path);
    const auto climbs = [&given] {
        // Compares whole components, so "a/../b" climbs and "a..b" does not. After the last
        // component, `start` is one past the size, which ends the loop.
        for (std::size_t start = 0; start <= given.size();) {
            const std::size_t end = std::min(given.find('/', start), given.size());
            if (given.compare(start, end - start, "..") == 0) return true;
            start = end + 1;
        }
        return false;
    };
    if (given.empty() || given.find('\\') != std::string::npos || climbs()) return std::nullopt;
    const std::string marker = marker_of(absolute_path(given));
    return given.find('/') == std::string::npos ? place_in_current_folder(marker) : place_at(marker);
}

std::optional<Place> marker_to_look_at(std::string_view path) {
    struct stat status {};
    // A failed lstat, a link or a path that resolving would change goes the longer way through
    // marker_for.
    if (lstat(std::string(path).c_str(), &status) == 0 && !S_ISLNK(status.st_mode) && resolve_path(path) == path) {
        if (std::optional<Place> plain = marker_if_plain(path)) return plain;
    }
    return marker_for(path);
}

Place name_in_chain(const Place& marker, int place) {
    return place == 0 ? marker : marker.beside(fmt::format("{}-{}", marker.name(), place));
}

int place_in_chain(const std::string& name) {
    const std::string file = fs::path(name).filename();
    constexpr std::size_t first = marker_prefix.size() + 16;
    int place = 0;
    // The size check keeps the start of the parse within the name. Where no number can be read, as
    // after the "-i" of a pointer, `place` stays 0.
    if (is_marker_name(file) && file.size() > first)
        std::from_chars(file.data() + first + 1, file.data() + file.size(), place);
    return place;
}

Place pointer_in_chain(const Place& marker, const Identity& first) {
    std::string name = marker.name() + "-i";
    // The colon keeps device 1 with inode 23 apart from device 12 with inode 3.
    append_hex16(name, fnv1a(std::to_string(first.device) + ":" + std::to_string(first.inode)));
    return marker.beside(std::move(name));
}

bool names_target(std::string_view name, const std::string& target) {
    const auto spelt_on_disk = [](const std::string& path) {
        std::error_code failure;
        fs::path spelt = fs::weakly_canonical(absolute_path(path), failure);
        return failure ? fs::path(absolute_path(path)) : spelt;
    };
    const fs::path read = spelt_on_disk(resolve_path(name)), aimed = spelt_on_disk(target);
    return read == aimed || (!exists(read) && read.parent_path() == aimed.parent_path() &&
                             lower_case(read.filename()) == lower_case(aimed.filename()));
}

bool is_target_at(const Place& place, const std::string& target) {
    const fs::path aimed = target;
    // Folders are compared as spelt, with no link resolved, so `target` must spell its folder as
    // `place` does.
    if (aimed.parent_path() != place.folder_path()) return false;
    const std::string name = aimed.filename();
    return name == place.name() || (!place.status() && lower_case(name) == lower_case(place.name()));
}

}  // namespace kovalt::detail

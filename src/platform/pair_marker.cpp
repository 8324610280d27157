#include "platform/pair_marker.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/pair_record.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "platform/staging_names.h"

namespace kovalt::detail {
namespace {

namespace fs = std::filesystem;

/// A look at a marker's name, with the marker open while it lasts.
struct MarkerLook {
    MarkerState state;
    Descriptor file;
    /// Whether the look holds the lock asked for, which it has whenever nobody else holds the marker and the folder
    /// allows locks.
    bool locked = false;
};

MarkerLook look_at(const std::string& marker, int lock) {
    MarkerLook look{.file = Descriptor(open(marker.c_str(), O_RDONLY | O_CLOEXEC))};
    struct stat held {
    }, named{};
    if (!look.file.is_open()) {
        // One that cannot be opened here may be held by a program at work, and counts as such.
        if (errno != ENOENT && lstat(marker.c_str(), &named) == 0) look.state = held_marker;
        return look;
    }
    if (fstat(look.file.number(), &held) != 0) {
        look.state = held_marker;
        return look;
    }
    look.state = {.present = true, .identity = Identity::of(held)};
    look.locked = flock(look.file.number(), lock | LOCK_NB) == 0;
    if (!look.locked && errno == EWOULDBLOCK) {
        look.state = held_marker;
    } else if (stat(marker.c_str(), &named) != 0) {
        // The commit may have ended, and its marker gone or been replaced by another's, while this looked.
        look.state = no_marker;
    } else if (Identity::of(named) != look.state.identity) {
        look.state = held_marker;  // to be looked at again
    }
    return look;
}

/// Whether the marker's name names the file open as `file`.
bool names(const std::string& marker, const Descriptor& file) {
    struct stat held {
    }, named{};
    return fstat(file.number(), &held) == 0 && stat(marker.c_str(), &named) == 0 &&
           Identity::of(held) == Identity::of(named);
}

/// Removes a marker that nobody holds and that could not be settled, as a commit has always replaced one, unless it
/// is no longer the one looked at.
void drop_unsettled(const std::string& marker, const MarkerState& state) {
    const Descriptor file(open(marker.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) fail("replace", marker);
    if (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return;  // another look at it, or a program that has taken it meanwhile
        fail("replace", marker);
    }
    struct stat held {};
    if (fstat(file.number(), &held) == 0 && Identity::of(held) == state.identity && names(marker, file) &&
        unlink(marker.c_str()) != 0)
        fail("replace", marker);
}

}  // namespace

std::string marker_of(const std::string& target) {
    std::string name = fs::path(target).filename().string();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return fs::path(target).replace_filename(fmt::format("{}{:016x}", marker_prefix, fnv1a(name)));
}

std::optional<std::string> marker_for(std::string_view path) {
    std::error_code failure;
    const std::string name = resolve_path(path);
    std::string target = fs::canonical(name, failure);
    if (failure) target = fs::absolute(name, failure);
    if (failure) return std::nullopt;
    return marker_of(target);
}

std::optional<std::string> marker_to_look_at(std::string_view path) {
    const std::string given(path);
    struct stat status {};
    if (given.find('\\') == std::string::npos && lstat(given.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) &&
        std::ranges::none_of(fs::path(given), [](const fs::path& part) { return part == ".."; }))
        return marker_of(absolute_path(given));
    return marker_for(path);
}

MarkerState settle_marker(const std::string& marker, SettledFiles* unsettled, bool* found) {
    if (unsettled != nullptr) unsettled->reset();
    const MarkerLook look = look_at(marker, LOCK_EX);
    if (found != nullptr) *found = look.state.present;
    if (!look.locked || !look.state.present || look.state.held) return look.state;
    struct stat held {};
    if (fstat(look.file.number(), &held) != 0) return look.state;
    std::string text(std::min<std::int64_t>(held.st_size, 1 << 16), '\0');
    if (pread(look.file.number(), text.data(), text.size(), 0) != std::ssize(text)) return look.state;
    const std::optional<PairRecord> record = record_in(text, marker);
    bool identities_hold = false;
    try {
        if (record) {
            // The marker's own identity tells whether the folder was copied, unless it is one of an earlier
            // version; and where no staged file is found by its identity, the identities tell nothing.
            identities_hold = (!record->marker || *record->marker == Identity::of(held)) &&
                              std::ranges::any_of(record->moves, [](const PairRecord::Move& move) {
                                  return holds_staged(move.staging, move) || holds_staged(move.target, move);
                              });
            settle(*record, identities_hold);
        }
        if (unlink(marker.c_str()) != 0 && errno != ENOENT) fail("replace", marker);
    } catch (const FileError&) {
        if (unsettled != nullptr && record) *unsettled = files_once_settled(*record, identities_hold);
        return look.state;  // Tried again when the folder is next written.
    }
    return no_marker;
}

MarkerState look_at_marker(const std::string& marker) { return look_at(marker, LOCK_SH).state; }

std::vector<MarkerHeldHere>& markers_held_here() {
    static std::vector<MarkerHeldHere> held;
    return held;
}

int held_here(const std::string& marker) {
    const auto held = std::ranges::find(markers_held_here(), marker, &MarkerHeldHere::marker);
    if (held != markers_held_here().end() || markers_held_here().empty()) {
        return held == markers_held_here().end() ? -1 : held->file;
    }
    struct stat named {};
    if (stat(marker.c_str(), &named) != 0) return -1;
    for (const MarkerHeldHere& other : markers_held_here()) {
        if (struct stat status{}; fstat(other.file, &status) == 0 && Identity::of(status) == Identity::of(named))
            return other.file;
    }
    return -1;
}

MarkerState await_marker(const std::string& marker, std::string_view first_target, bool& waited,
                         SettledFiles* unsettled) {
    // What this program reads or commits of a pair that it holds need not wait for its own hold.
    if (held_here(marker) >= 0) return held_marker;
    std::optional<WaitingMessage> window;
    for (;;) {
        const MarkerState state = settle_marker(marker, unsettled);
        if (!state.held) return state;
        waited = true;
        if (!window) window.emplace(fmt::format("Waiting for another program to finish saving {} ...", first_target));
        reach_reading_step(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        checkpoint();
    }
}

Descriptor take_marker(const std::string& marker, std::string_view first_target) {
    bool waited = false;
    for (;;) {
        Descriptor file(open(marker.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.is_open()) {
            if (errno != EEXIST) fail("create", marker);
            if (const MarkerState state = await_marker(marker, first_target, waited); state.present)
                drop_unsettled(marker, state);
            continue;
        }
        // Whoever may read the first target may open its marker, and so knows to wait. A new one gets the mode that
        // the new file gets.
        if (struct stat guarded{}; stat(resolve_path(first_target).c_str(), &guarded) == 0)
            fchmod(file.number(), guarded.st_mode & 0666);
        // A look at the new marker may lock it for a moment; one that settles it removes it, as it records nothing.
        while (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                const int number = errno;
                if (names(marker, file)) unlink(marker.c_str());
                fail("write", marker, number);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (names(marker, file)) return file;
    }
}

std::optional<std::vector<std::string>> files_named_by(const std::string& marker) {
    std::optional<PairRecord> record;
    try {
        InputFile file(marker);
        // A PairHold's marker, or that of a commit that records nothing yet, names no file.
        if (file.size() == 0) return std::vector<std::string>{};
        record = record_in(file.read_string(std::min<std::int64_t>(file.size(), 1 << 16)), marker);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!record) return std::nullopt;
    std::vector<std::string> names{record->backup};
    for (const PairRecord::Move& move : record->moves) names.push_back(move.staging);
    for (std::string& name : names) name = fs::path(name).filename().string();
    return names;
}

}  // namespace kovalt::detail

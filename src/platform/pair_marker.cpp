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

std::string lower_case(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

/// Whoever may write a marker's folder may put anything at its name, so a marker is opened through no link, which
/// could lead anywhere, and without waiting, as for a named pipe that nobody writes.
Descriptor open_marker(const std::string& marker) {
    return Descriptor(open(marker.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
}

MarkerState stranger_at(const struct stat& status) {
    return {.present = true, .stranger = true, .identity = Identity::of(status)};
}

MarkerLook look_at(const std::string& marker, int lock) {
    MarkerLook look{.file = open_marker(marker)};
    struct stat held {
    }, named{};
    if (!look.file.is_open()) {
        // A file that cannot be opened here may be held by a program at work, and counts as such.
        if (errno != ENOENT && lstat(marker.c_str(), &named) == 0)
            look.state = S_ISREG(named.st_mode) ? held_marker : stranger_at(named);
        return look;
    }
    if (fstat(look.file.number(), &held) != 0) {
        look.state = held_marker;
        return look;
    }
    if (!S_ISREG(held.st_mode)) {
        look.state = stranger_at(held);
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
    return fstat(file.number(), &held) == 0 && lstat(marker.c_str(), &named) == 0 &&
           Identity::of(held) == Identity::of(named);
}

/// What a marker holds, as far as a record goes; none if it cannot be read.
std::optional<std::string> text_of(const Descriptor& file, const struct stat& status) {
    std::string text(std::min<std::int64_t>(status.st_size, 1 << 16), '\0');
    if (pread(file.number(), text.data(), text.size(), 0) != std::ssize(text)) return std::nullopt;
    return text;
}

/// Whose commit a marker's record is: one of the pair, as a commit of it could have made it; one of the pair that
/// changes files that the marker's owner could not change; or none.
enum class Origin { commit, others_files, none };

/// A commit of the pair names files beside its marker alone (in a copy of the folder, as they are sought there): its
/// first target, after which the marker is named, its second, and its staged files and backup by the hidden names of
/// this system's staging; a removal of the pair, its two targets alone. Whoever may write the folder may write a
/// marker, so settling one changes no file that its owner could not change: in a folder where only a file's owner may
/// replace or remove it (the sticky bit), those of the owner of the marker, unless that owner owns the folder.
Origin origin_of(const PairRecord& record, const std::string& marker, const struct stat& status) {
    const fs::path folder = fs::path(marker).parent_path();
    const auto beside = [&folder](const std::string& path) {
        const fs::path name = fs::path(path).filename();
        return fs::path(path).parent_path() == folder && !name.empty() && name != "." && name != "..";
    };
    const auto staged = [&beside](const std::string& path) {
        return beside(path) && staging_origin(fs::path(path).filename().string()).has_value();
    };
    const auto& [first, second] = record.moves;
    const bool names_its_targets = beside(first.target) &&
                                   fs::path(marker_of(first.target)).filename() == fs::path(marker).filename() &&
                                   beside(second.target) && second.target != first.target &&
                                   !fs::path(second.target).filename().string().starts_with(staging_prefix);
    const bool names_its_pair =
        names_its_targets &&
        (record.removal || (staged(first.staging) && staged(second.staging) && first.staging != second.staging &&
                            (record.backup.empty() || (staged(record.backup) && record.backup != first.staging &&
                                                       record.backup != second.staging))));
    if (!names_its_pair) return Origin::none;
    struct stat place {};
    if (status.st_uid == geteuid() || status.st_uid == 0 || stat(folder.c_str(), &place) != 0 ||
        (place.st_mode & S_ISVTX) == 0 || place.st_uid == status.st_uid)
        return Origin::commit;
    for (const std::string* path : {&first.staging, &first.target, &second.staging, &second.target, &record.backup}) {
        if (const std::optional<struct stat> named = status_of(*path); named && named->st_uid != status.st_uid)
            return Origin::others_files;
    }
    return Origin::commit;
}

/// Refuses a save of `first_target` that a marker with the status `status`, which this user may not remove, stands
/// in the way of; `number` is the system's reason.
[[noreturn]] void refuse_save_past(std::string_view first_target, const struct stat& status,
                                   const std::optional<PairRecord>& record, int number) {
    if (status.st_uid == geteuid()) fail("save", first_target, number);
    const std::string saved = fs::path(record ? record->moves[0].target : std::string(first_target)).filename();
    const std::string owner = user_name(status.st_uid);
    throw FileError(
        fmt::format("Unable to save {}: a save of {} that user {} began did not end, and stands in the "
                    "way. Once {} has opened {}, which ends that save, save again.",
                    first_target, saved, owner, owner, saved));
}

/// Removes a marker that nobody holds and that could not be settled, as a commit has always replaced one, unless it
/// is no longer the one looked at. One that records no commit of the pair, or that this user may not remove, refuses
/// the save of `first_target`.
void drop_unsettled(const std::string& marker, const MarkerState& state, std::string_view first_target) {
    const Descriptor file(open_marker(marker));
    struct stat held {};
    if (!file.is_open() || fstat(file.number(), &held) != 0) {
        if (errno == ENOENT) return;  // settled meanwhile
        fail("save", first_target);
    }
    if (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return;  // another look at it, or a program that has taken it meanwhile
        refuse_save_past(first_target, held, std::nullopt, errno);
    }
    if (Identity::of(held) != state.identity || !names(marker, file)) return;
    const std::optional<std::string> text = text_of(file, held);
    const std::optional<PairRecord> record = text ? record_in(*text, marker) : std::nullopt;
    const Origin origin = record ? origin_of(*record, marker, held) : Origin::commit;
    if (origin == Origin::none) refuse_stranger(marker, "save", first_target);
    if (origin == Origin::others_files) refuse_save_past(first_target, held, record, EPERM);
    if (unlink(marker.c_str()) != 0) refuse_save_past(first_target, held, record, errno);
}

/// Refuses a save of `first_target` for which the marker cannot be made; `number` is the system's reason.
[[noreturn]] void refuse_marker_creation(const std::string& marker, std::string_view first_target, int number) {
    if (number != EACCES && number != EPERM && number != EROFS) fail("save", first_target, number);
    throw FileError(
        fmt::format("Unable to save {}: this user may not write its folder {}. Save it in a folder that "
                    "this user may write.",
                    first_target, fs::path(marker).parent_path().string()));
}

}  // namespace

std::string marker_of(const std::string& target) {
    const std::string name = lower_case(fs::path(target).filename().string());
    return fs::path(target).replace_filename(fmt::format("{}{:016x}", marker_prefix, fnv1a(name)));
}

std::optional<std::string> marker_for(std::string_view path) {
    const std::optional<WriteTarget> target = write_target(resolve_path(path));
    if (!target) return std::nullopt;
    return marker_of(target->path);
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
    const std::optional<std::string> text = text_of(look.file, held);
    if (!text) return look.state;
    const std::optional<PairRecord> record = record_in(*text, marker);
    // What no commit of the pair recorded is left as it is, and so are the files that it names; and so is what is
    // no record of a version known here, unless it is empty, as the marker of a hold or of a commit that recorded
    // nothing yet.
    if (record ? origin_of(*record, marker, held) != Origin::commit : !text->empty()) return look.state;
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
        if (unsettled != nullptr && record)
            *unsettled = {{record->moves[0].target, record->moves[1].target},
                          files_once_settled(*record, identities_hold)};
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
            if (errno != EEXIST) refuse_marker_creation(marker, first_target, errno);
            const MarkerState state = await_marker(marker, first_target, waited);
            if (state.stranger) refuse_stranger(marker, "save", first_target);
            if (state.present) drop_unsettled(marker, state, first_target);
            continue;
        }
        // Whoever may read the first target may open its marker, and so knows to wait. A new one gets the mode that
        // the new file gets.
        if (struct stat guarded{}; stat(resolve_path(first_target).c_str(), &guarded) == 0)
            fchmod(file.number(), guarded.st_mode & 0666);
        // A look at the new marker may lock it for a moment; one that settles it removes it, as it records nothing.
        // Another user's program may keep it locked, so STOP ends the wait.
        while (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            try {
                if (number != EWOULDBLOCK) fail("save", first_target, number);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                checkpoint();
            } catch (...) {
                if (names(marker, file)) unlink(marker.c_str());
                throw;
            }
        }
        if (names(marker, file)) return file;
    }
}

std::optional<std::vector<std::string>> files_named_by(const std::string& marker) {
    const Descriptor file(open_marker(marker));
    struct stat status {};
    if (!file.is_open() || fstat(file.number(), &status) != 0) return std::nullopt;
    // A PairHold's marker, that of a commit that records nothing yet, and what is no marker name no file.
    if (status.st_size == 0 || !S_ISREG(status.st_mode)) return std::vector<std::string>{};
    const std::optional<std::string> text = text_of(file, status);
    const std::optional<PairRecord> record = text ? record_in(*text, marker) : std::nullopt;
    if (!record) return std::nullopt;
    std::vector<std::string> names{record->backup};
    for (const PairRecord::Move& move : record->moves) names.push_back(move.staging);
    for (std::string& name : names) name = fs::path(name).filename().string();
    return names;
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

void refuse_stranger(const std::string& marker, std::string_view doing, std::string_view first_target) {
    struct stat status {};
    const bool others = lstat(marker.c_str(), &status) == 0 && status.st_uid != geteuid();
    throw FileError(fmt::format(
        "Unable to {} {}: something that no save of this program left stands beside it, at a "
        "hidden name that begins with {}. {} it, then try again.",
        doing, first_target, marker_prefix,
        others ? fmt::format("Ask user {}, whose it is, to remove", user_name(status.st_uid)) : std::string("Remove")));
}

}  // namespace kovalt::detail

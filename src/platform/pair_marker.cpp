#include "platform/pair_marker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <span>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/marker_locks.h"
#include "platform/marker_rule.h"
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
    /// Whether a look to settle holds the marker locked, which it does whenever no writer holds it, unless another
    /// program holds a lock that keeps it out (see lock_to_settle).
    bool locked = false;
    /// The name looked at, and the status of what was found there, if known.
    Place path;
    std::optional<struct stat> status;
    /// Whether this user may not read what was found.
    bool unreadable = false;
    /// The pointer by which the look found the marker, or one that points at a free name (see MarkerState).
    Place pointer;
    /// The free name of the chain at which the look would have ended without the pointer.
    int walked = 0;
};

/// Whoever may write a marker's folder may put anything at its name, so a marker is opened through no link, which
/// could lead anywhere, and without waiting, as for a named pipe that nobody writes.
Descriptor open_marker(const Place& marker) { return marker.open(O_RDONLY | O_NOFOLLOW | O_NONBLOCK); }

MarkerState stranger_at(const struct stat& status) {
    return {.present = true, .stranger = true, .identity = Identity::of(status)};
}

/// The marker open as `file`, open again for writing where this user may write it, as the same file whatever stands at
/// its name meanwhile; none where it may not.
Descriptor open_to_write(const Descriptor& file) {
    return Descriptor(open(fmt::format("/proc/self/fd/{}", file.number()).c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
}

/// What a marker holds, as far as a record goes; none if it cannot be read.
std::optional<std::string> text_of(const Descriptor& file, const struct stat& status) {
    std::string text(std::min<std::int64_t>(status.st_size, 1 << 16), '\0');
    if (pread(file.number(), text.data(), text.size(), 0) != std::ssize(text)) return std::nullopt;
    return text;
}

/// Takes over a marker of this user's, the file open as `file` at `marker` with the status `status`, that other
/// programs' locks for reading keep a settle out of: a new marker that holds the same record, locked from before any
/// name shows it, takes its place in one exchange of the two names, so that no moment finds the name free or the
/// marker unheld; the former file, which the other programs' locks go with, is then removed. Meanwhile this program's
/// own locks for reading keep anyone from writing or settling the former one. The new marker, or none where it cannot
/// be taken over so: where a writer or a settle holds it, where it has a second link or records what no version here
/// writes, where it is no longer at its name, or where the file system exchanges no names.
Descriptor claimed(const Place& marker, const Descriptor& file, const struct stat& status) {
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || status.st_nlink != 1 ||
        !hold_against_settles(file.number()))
        return Descriptor();
    const std::optional<std::string> text = text_of(file, status);
    std::optional<PairRecord> record = text ? record_in(*text, marker.path()) : std::nullopt;
    if (!text || (!record && !text->empty())) return Descriptor();
    Descriptor claim;
    const std::string made = make_beside(marker.path(), {}, "save", marker.path(), [&](const std::string& name) {
        claim = locked_anew(marker.beside(fs::path(name).filename()), status.st_mode & 07777);
        return claim.is_open();
    });
    const Place hidden = marker.beside(fs::path(made).filename());
    struct stat own {};
    if (!claim.is_open() || fstat(claim.number(), &own) != 0) return Descriptor();
    // The record names the marker that holds it, by which a settle knows that the folder was not copied since.
    if (record && record->marker) record->name_marker(claim, own);
    const std::string copy = record && record->marker ? record->encode() : *text;
    const auto exchanged = [&] {
        return renameat2(marker.at(), hidden.name().c_str(), marker.at(), marker.name().c_str(), RENAME_EXCHANGE) == 0;
    };
    if (write_fully(claim, std::as_bytes(std::span(copy))) != 0 || fdatasync(claim.number()) != 0 || !exchanged()) {
        hidden.remove_if_names(claim);
        return Descriptor();
    }
    // Another program put another file at the name since the look: that one goes back.
    if (!hidden.names(file)) {
        if (exchanged()) hidden.remove_if_names(claim);
        return Descriptor();
    }
    hidden.remove_if_names(file);
    return claim;
}

MarkerLook look_at_one(const Place& marker, bool to_settle) {
    MarkerLook look{.file = open_marker(marker), .path = marker};
    struct stat held {};
    if (!look.file.is_open()) {
        // A file that cannot be opened here may be held by a program at work, and counts as such, unless this user may
        // not read it (see look_at).
        const int number = errno;
        if (const std::optional<struct stat> named = number != ENOENT ? marker.status() : std::nullopt) {
            look.status = named;
            look.unreadable = number == EACCES;
            look.state = !S_ISREG(named->st_mode) ? stranger_at(*named)
                         : look.unreadable        ? MarkerState{.present = true, .identity = Identity::of(*named)}
                                                  : held_marker;
        }
        return look;
    }
    if (fstat(look.file.number(), &held) != 0) {
        look.state = held_marker;
        return look;
    }
    look.status = held;
    if (!S_ISREG(held.st_mode)) {
        look.state = stranger_at(held);
        return look;
    }
    look.state = {.present = true, .identity = Identity::of(held)};
    bool held_by_writer = false;
    if (to_settle) {
        Descriptor writable = open_to_write(look.file);
        const bool may_write = writable.is_open();
        if (may_write) look.file = std::move(writable);
        const SettleLock lock = lock_to_settle(look.file.number(), may_write);
        held_by_writer = lock == SettleLock::by_writer;
        look.locked = lock == SettleLock::locked;
        if (Descriptor claim; lock == SettleLock::kept_out && (claim = claimed(marker, look.file, held)).is_open() &&
                              fstat(claim.number(), &held) == 0) {
            look.file = std::move(claim);
            look.status = held;
            look.state.identity = Identity::of(held);
            look.locked = true;
        }
    } else {
        held_by_writer = writer_holds(look.file.number());
    }
    const std::optional<struct stat> named = held_by_writer ? std::nullopt : marker.status();
    if (held_by_writer) {
        look.state = held_marker;
    } else if (!named) {
        // The commit may have ended, and its marker gone or been replaced by another's, while this looked.
        look.state = no_marker;
    } else if (Identity::of(*named) != look.state.identity) {
        look.state = held_marker;  // to be looked at again
    }
    return look;
}

/// Whether a look found, in a folder where only a file's owner may replace it, a file of a user who could not have
/// replaced the pair's files: its first target, where known, or those that the file records. Such a file is no commit
/// of the pair, whatever it holds, and is neither waited for nor settled; nor does it keep a commit of the pair from
/// being made, at the next name of the chain. Nor does one where none of those files stands, which this user may not
/// remove: there is nothing of the pair that it could finish or that a reader could wait for, and a new pair is made
/// past it. Either user's commit of such a new pair fails as it renames onto a file of the other.
bool left_by_another(const MarkerLook& look, std::string_view first_target) {
    // Any file there, as the owner of the folder or the superuser, or where the folder has no sticky bit.
    struct stat place {};
    const auto replaces_any = [&look, &place] {
        return (place.st_mode & S_ISVTX) == 0 || look.status->st_uid == 0 || look.status->st_uid == place.st_uid;
    };
    if (!look.state.present || !look.status || fstat(look.path.at(), &place) != 0 || replaces_any()) return false;
    std::vector<std::string> paths;
    if (!first_target.empty()) paths.push_back(resolve_path(first_target));
    if (look.file.is_open() && S_ISREG(look.status->st_mode)) {
        const std::optional<std::string> text = text_of(look.file, *look.status);
        if (const std::optional<PairRecord> record = text ? record_in(*text, look.path.path()) : std::nullopt) {
            for (const PairRecord::Move& move : record->moves) paths.insert(paths.end(), {move.staging, move.target});
        }
    }
    if (!could_replace(*look.status, place, paths)) return true;
    return !first_target.empty() && std::ranges::none_of(paths, exists) &&
           sticky_bit_keeps(geteuid(), look.status->st_uid, place);
}

/// The place that the pointer at `pointer` tells, if it is a pointer (see MarkerState). Whoever may write the folder
/// may put anything there, so it tells no more than where to look: what stands there is judged as at any name.
std::optional<int> place_told(const Place& pointer) {
    const Descriptor file(open_marker(pointer));
    struct stat status {};
    if (!file.is_open() || fstat(file.number(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > 8)
        return std::nullopt;
    std::array<char, 8> text{};
    const ssize_t length = pread(file.number(), text.data(), text.size(), 0);
    int place = 0;
    if (length <= 0 || std::from_chars(text.data(), text.data() + length, place).ptr != text.data() + length ||
        place < 1)
        return std::nullopt;
    return place;
}

/// A look at the marker's chain: at the first name of it that holds no file left by another (left_by_another). Anyone
/// may read a marker, so a file there that this user may not read is none, and is read past, unless it is of the
/// owner of the first target, which may have made it so, and counts as held. A look that ends at a free name follows
/// the pointer of the file open as the first target, `first_file`, or else of the one that it names.
MarkerLook look_at(const Place& marker, bool to_settle, std::string_view first_target,
                   const Identity* first_file = nullptr) {
    const auto judged = [&first_target](MarkerLook look) {
        if (look.unreadable && S_ISREG(look.status->st_mode) && !first_target.empty()) {
            const std::optional<struct stat> target = status_of(resolve_path(first_target));
            if (target && target->st_uid == look.status->st_uid)
                look.state = {.present = true, .held = true, .place = look.state.place};
        }
        return look;
    };
    for (int place = 0;; ++place) {
        MarkerLook look = look_at_one(name_in_chain(marker, place), to_settle);
        look.state.place = look.walked = place;
        if (left_by_another(look, first_target)) continue;
        if (look.state.present) return judged(std::move(look));
        std::optional<Identity> first;
        if (first_file != nullptr) {
            first = *first_file;
        } else if (!first_target.empty()) {
            if (const std::optional<struct stat> status = status_of(resolve_path(first_target)))
                first = Identity::of(*status);
        }
        if (!first) return look;
        const Place pointer = pointer_in_chain(marker, *first);
        const std::optional<int> told = place_told(pointer);
        if (!told || *told == place) return look;
        MarkerLook found = look_at_one(name_in_chain(marker, *told), to_settle);
        found.state.place = *told;
        found.walked = place;
        if (!found.state.present || left_by_another(found, first_target)) {
            look.pointer = pointer;  // one that points at nothing of the pair
            return look;
        }
        found.pointer = pointer;
        return judged(std::move(found));
    }
}

/// The first name of the chain of which `name` is one.
Place first_in_chain(const Place& name) {
    return place_in_chain(name.name()) == 0 ? name : name.beside(name.name().substr(0, name.name().rfind('-')));
}

/// The pointers of the chain of `marker` that may point at a marker that a settle is to remove: the one by which a look
/// found it, and those of the files that the first target may name, as the record or the first target tells them.
/// Known before the settle, which removes the former first target's last link.
std::vector<Place> pointers_to(const Place& marker, const MarkerLook& look, const std::optional<PairRecord>& record,
                               std::string_view first_target) {
    std::vector<Place> pointers;
    if (look.pointer.is_open()) pointers.push_back(look.pointer);
    std::vector<std::string> files;
    if (record && !record->removal) {
        pointers.push_back(pointer_in_chain(marker, record->moves[0].staged));
        files = {record->moves[0].target, record->backup};
    }
    if (!first_target.empty()) files.push_back(resolve_path(first_target));
    for (const std::string& file : files) {
        if (const std::optional<struct stat> status = status_of(file))
            pointers.push_back(pointer_in_chain(marker, Identity::of(*status)));
    }
    return pointers;
}

/// Whether this user may remove the file with the status `status` at `path`: may write its folder and, where only a
/// file's owner may remove it (the sticky bit), owns it or the folder, or is the superuser. On a drive that keeps no
/// owners, the user's own files show as another's, and are still the user's to remove.
bool may_remove(const Place& path, const struct stat& status) {
    struct stat place {};
    return faccessat(path.at(), ".", W_OK | X_OK, AT_EACCESS) == 0 && fstat(path.at(), &place) == 0 &&
           !sticky_bit_keeps(geteuid(), status.st_uid, place);
}

/// How the failures of a step on the pair whose first target is `first_target` tell of it (see PairStep).
struct StepWords {
    StepWords(std::string_view first_target, const PairStep& step)
        : first_target(first_target),
          doing(step.doing),
          subject(step.acting_on.empty() ? first_target : step.acting_on),
          pair(subject == first_target ? std::string("it") : fs::path(first_target).filename().string()) {
        if (doing == "rename") {
            noun = "rename", done = "renamed", again = "Rename again";
        } else if (doing == "remove") {
            noun = "removal", done = "removed", again = "Remove again";
        }
    }

    std::string_view first_target, doing;
    /// What "Unable to ..." names, and how the words after it name the pair: "it", where that is the same.
    std::string_view subject;
    std::string pair;
    /// The step as "this ..." names it, what it did not do, and what the user is to do later.
    std::string_view noun = "save", done = "saved", again = "Save again";
};

/// Refuses the step that a marker with the status `status`, which this user may not remove, stands in the way of;
/// `number` is the system's reason. Another user's save is named only where that user alone may end it: what else
/// fails, as a disk that fails or a lock that a share refuses, is told as it is.
[[noreturn]] void refuse_save_past(const StepWords& words, const struct stat& status,
                                   const std::optional<PairRecord>& record, int number) {
    if (status.st_uid == geteuid() || (number != EPERM && number != EACCES)) fail(words.doing, words.subject, number);
    const std::string saved = fs::path(record ? record->moves[0].target : std::string(words.first_target)).filename();
    const std::string owner = user_name(status.st_uid);
    throw FileError(
        fmt::format("Unable to {} {}: a save of {} that user {} began did not end, and stands in the "
                    "way. Once {} has opened {}, which ends that save, {} again.",
                    words.doing, words.subject, saved, owner, owner, saved, words.doing));
}

/// Refuses the step that a file of another user's, of the status `status`, at the marker's name stands in the way of,
/// where it records nothing that a step of this program could have left there.
[[noreturn]] void refuse_others_file(const Place& marker, const StepWords& words, const struct stat& status) {
    const std::string owner = user_name(status.st_uid);
    throw RefusedWrite(fmt::format(
        "Unable to {} {}: a file of user {} stands at the hidden name {} beside {}, where a {} of this program "
        "marks its work, and it holds nothing that such a {} wrote. It is left as it is. {} once user {} has "
        "removed it.",
        words.doing, words.subject, owner, marker.name(), words.pair, words.noun, words.noun, words.again, owner));
}

/// Removes a marker that nobody holds and that could not be settled, as a commit has always replaced one, unless it
/// is no longer the one looked at. One that records no commit of the pair, or that this user may not remove, refuses
/// the step. One that records a commit of the pair and that other programs' locks keep out of reach stays, and its
/// status is returned.
std::optional<struct stat> drop_unsettled(const Place& marker, const MarkerState& state, const StepWords& words) {
    Descriptor file(open_marker(marker));
    struct stat held {};
    if (!file.is_open() || fstat(file.number(), &held) != 0) {
        if (errno == ENOENT) return std::nullopt;  // settled meanwhile
        if (errno == EACCES) refuse_stranger(marker, words.doing, words.first_target);
        fail(words.doing, words.subject);
    }
    if (!S_ISREG(held.st_mode)) refuse_stranger(marker, words.doing, words.first_target);
    Descriptor writable = open_to_write(file);
    const bool may_write = writable.is_open();
    if (may_write) file = std::move(writable);
    // A program that has taken it meanwhile, or another settle of it.
    const SettleLock lock = lock_to_settle(file.number(), may_write);
    if (lock == SettleLock::by_writer || Identity::of(held) != state.identity || !marker.names(file))
        return std::nullopt;
    const std::optional<std::string> text = text_of(file, held);
    const std::optional<PairRecord> record = text ? record_in(*text, marker.path()) : std::nullopt;
    // A file of another user's that holds what no version here records, as one that only has the marker's name, is
    // theirs and stays, whoever may remove it.
    if (!record && held.st_size != 0 && held.st_uid != geteuid()) refuse_others_file(marker, words, held);
    const Origin origin = record ? origin_of(*record, marker, held) : Origin::commit;
    if (origin == Origin::none) refuse_stranger(marker, words.doing, words.first_target);
    if (origin == Origin::others_files) refuse_save_past(words, held, record, EPERM);
    // Other programs' locks that keep out even a lock of the whole file keep no writer out of an empty marker, which
    // records nothing, and so it goes.
    if (lock == SettleLock::kept_out && held.st_size != 0) return held;
    reach_step(16);
    if (!marker.remove_if_names(file) && errno != EEXIST && errno != ENOENT)
        refuse_save_past(words, held, record, errno);
    return std::nullopt;
}

/// How long a step waits at most while other programs' locks keep a marker out of reach: as long as a settle that
/// another program has locked it for may take, and no longer than a user waits to hear why.
constexpr auto longest_lockout = std::chrono::seconds(3);

/// Refuses the step that a lock of `holders` on the marker `marker` keeps out, where it is one that a save cut short
/// left (`left_over`) or else one that this step has just made. Another user's lock is a reason of theirs, which the
/// user is to hear, as of what they leave at a name.
[[noreturn]] void refuse_locked_out(const Place& marker, const StepWords& words, const std::string& holders,
                                    bool left_over) {
    const std::string& name = marker.name();
    throw RefusedWrite(
        left_over ? fmt::format("Unable to {} {}: a save of {} that did not end left the hidden file {} beside it, "
                                "and a lock of {} on that file keeps this {} from finishing that one. {} once that "
                                "lock is gone.",
                                words.doing, words.subject, words.pair, name, holders, words.noun, words.again)
                  : fmt::format("Unable to {} {}: a lock of {} on the hidden file {} beside {}, which marks a save "
                                "of it, keeps this {} from taking that file. {} once that lock is gone.",
                                words.doing, words.subject, holders, name, words.pair, words.noun, words.again));
}

/// Refuses the step for which the marker cannot be made; `number` is the system's reason.
[[noreturn]] void refuse_marker_creation(const Place& marker, const StepWords& words, int number) {
    if (number != EACCES && number != EPERM && number != EROFS) fail(words.doing, words.subject, number);
    const std::string& folder = marker.folder_path();
    if (words.doing != "save")
        throw FileError(fmt::format("Unable to {} {}: this user may not write {} folder {}.", words.doing,
                                    words.subject, words.subject == words.first_target ? "its" : "the", folder));
    throw FileError(
        fmt::format("Unable to save {}: this user may not write its folder {}. Save it in a folder that "
                    "this user may write.",
                    words.subject, folder));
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

std::optional<Place> marker_if_plain(std::string_view path) {
    const std::string given(path);
    if (given.empty() || given.find('\\') != std::string::npos ||
        std::ranges::any_of(fs::path(given), [](const fs::path& part) { return part == ".."; }))
        return std::nullopt;
    return place_at(marker_of(absolute_path(given)));
}

std::optional<Place> marker_to_look_at(std::string_view path) {
    struct stat status {};
    if (std::optional<Place> plain = marker_if_plain(path); plain && lstat(std::string(path).c_str(), &status) == 0 &&
                                                            !S_ISLNK(status.st_mode) && resolve_path(path) == path)
        return plain;
    if (const std::optional<std::string> marker = marker_for(path)) return place_at(*marker);
    return std::nullopt;
}

MarkerState settle_marker(const Place& name, SettledFiles* unsettled, bool* found, std::string_view first_target) {
    if (unsettled != nullptr) unsettled->reset();
    const MarkerLook look = look_at(name, true, first_target);
    const Place& marker = look.path;
    if (found != nullptr) *found = look.state.present;
    if (!look.state.present) {
        // A pointer of this user's that points at nothing goes with the commit that left it.
        if (const std::optional<struct stat> status = look.pointer.status(); status && status->st_uid == geteuid())
            look.pointer.remove();
        return look.state;
    }
    if (look.state.held || !look.file.is_open()) return look.state;
    struct stat held {};
    if (fstat(look.file.number(), &held) != 0) return look.state;
    const std::optional<std::string> text = text_of(look.file, held);
    if (!text) return look.state;
    const std::optional<PairRecord> record = record_in(*text, marker.path());
    // What no commit of the pair recorded is left as it is, and so are the files that it names; and so is what is
    // no record of a version known here, unless it is empty, as the marker of a hold or of a commit that recorded
    // nothing yet.
    if (record ? origin_of(*record, marker, held) != Origin::commit : !text->empty()) return look.state;
    // The marker's own identity and time of birth tell whether the folder was copied, unless it is one of an earlier
    // version: a copy made once the marker was gone may have its identity. Where no staged file is found by its
    // identity, the identities tell nothing. A removal knows the files that it removes by the identities alone.
    const bool identities_hold =
        record && (record->marker ? record->names_marker(look.file, held) : !record->removal) &&
        (record->removal || std::ranges::any_of(record->moves, [](const PairRecord::Move& move) {
             return holds_staged(move.staging, move) || holds_staged(move.target, move);
         }));
    const auto read_unsettled = [&] {
        if (unsettled != nullptr && record)
            *unsettled = {{record->moves[0].target, record->moves[1].target},
                          files_once_settled(*record, identities_hold)};
        return look.state;
    };
    // Where other programs' locks keep this out, what the marker records is read as settling would leave it.
    if (!look.locked) return read_unsettled();
    const int place = place_in_chain(marker.name());
    const std::vector<Place> pointers =
        place == 0 ? std::vector<Place>{} : pointers_to(first_in_chain(marker), look, record, first_target);
    try {
        if (record) settle(*record, identities_hold);
        for (const Place& pointer : pointers) {
            if (place_told(pointer) == place) pointer.remove();
        }
        reach_step(16);
        if (!marker.remove_if_names(look.file) && errno != ENOENT) fail("replace", marker.path());
    } catch (const FileError&) {
        return read_unsettled();  // Tried again when the folder is next written.
    }
    return {.place = look.walked};
}

MarkerState look_at_marker(const Place& marker, std::string_view first_target, const Identity* first_file) {
    return look_at(marker, false, first_target, first_file).state;
}

Place name_in_chain(const Place& marker, int place) {
    return place == 0 ? marker : marker.beside(fmt::format("{}-{}", marker.name(), place));
}

int place_in_chain(const std::string& name) {
    const std::string file = fs::path(name).filename();
    constexpr std::size_t first = marker_prefix.size() + 16;
    int place = 0;
    if (is_marker_name(file) && file.size() > first)
        std::from_chars(file.data() + first + 1, file.data() + file.size(), place);
    return place;
}

Place pointer_in_chain(const Place& marker, const Identity& first) {
    return marker.beside(
        fmt::format("{}-i{:016x}", marker.name(), fnv1a(fmt::format("{}:{}", first.device, first.inode))));
}

void leave_pointer(const Place& marker, const Place& held_as, const Identity& first, std::string_view doing,
                   std::string_view first_target, std::vector<Place>& pointers) {
    const int place = place_in_chain(held_as.name());
    if (place == 0) return;
    const Place pointer = pointer_in_chain(marker, first);
    if (std::ranges::find(pointers, pointer) != pointers.end()) return;
    const std::string text = std::to_string(place);
    for (int attempt = 0;; ++attempt) {
        const Descriptor file = pointer.open(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (file.is_open()) {
            fchmod(file.number(), 0644);
            if (const int failure = write_fully(file, std::as_bytes(std::span(text))); failure != 0) {
                pointer.remove_if_names(file);
                fail(doing, first_target, failure);
            }
            pointers.push_back(pointer);
            return;
        }
        if (errno != EEXIST) fail(doing, first_target);
        // One of this user's that a commit cut short left, and that points elsewhere, makes way; another user's file
        // there would keep looks from finding this commit.
        if (place_told(pointer) == place) return;
        if (const std::optional<struct stat> status = pointer.status();
            attempt == 0 && status && S_ISREG(status->st_mode) && status->st_uid == geteuid() && pointer.remove())
            continue;
        refuse_stranger(pointer, doing, first_target);
    }
}

std::optional<int> pointer_place(const Place& pointer) { return place_told(pointer); }

void drop_pointers(std::vector<Place>& pointers) {
    for (const Place& pointer : pointers) pointer.remove();
    pointers.clear();
}

std::vector<MarkerHeldHere>& markers_held_here() {
    static std::vector<MarkerHeldHere> held;
    return held;
}

int held_here(const Place& marker, Place* held_as) {
    if (markers_held_here().empty()) return -1;
    const auto found = [held_as](const MarkerHeldHere& held) {
        if (held_as != nullptr) *held_as = held.marker;
        return held.file;
    };
    // Held at a later name of its chain, where another user has left something at the earlier ones.
    const std::string path = marker.path();
    for (const MarkerHeldHere& held : markers_held_here()) {
        const std::string held_path = held.marker.path();
        if (held_path == path || (held_path.starts_with(path) && held_path[path.size()] == '-')) return found(held);
    }
    const std::optional<struct stat> named = marker.status();
    if (!named) return -1;
    for (const MarkerHeldHere& other : markers_held_here()) {
        if (struct stat status{}; fstat(other.file, &status) == 0 && Identity::of(status) == Identity::of(*named))
            return found(other);
    }
    return -1;
}

MarkerState await_marker(const Place& marker, std::string_view first_target, bool& waited, SettledFiles* unsettled) {
    // What this program reads or commits of a pair that it holds need not wait for its own hold, at whichever name of
    // the chain it holds it.
    if (Place held_as; held_here(marker, &held_as) >= 0)
        return {.present = true, .held = true, .place = place_in_chain(held_as.name())};
    std::optional<WaitingMessage> window;
    for (;;) {
        const MarkerState state = settle_marker(marker, unsettled, nullptr, first_target);
        if (!state.held) return state;
        waited = true;
        if (!window) window.emplace(fmt::format("Waiting for another program to finish saving {} ...", first_target));
        reach_reading_step(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        checkpoint();
    }
}

namespace {

/// Whether a marker that a look at `marker` finds, at another name of its chain than the one taken at `taken`, may be
/// another commit of the pair under way: one at a name before it, which another user's file kept when this one was
/// taken and which is free now, or one that the pointer of the file at the first target, `first`, tells.
bool other_commit_than(const Place& marker, int taken, const std::optional<Identity>& first,
                       std::string_view first_target) {
    const auto commit_at = [&](int place) {
        const MarkerLook look = look_at_one(name_in_chain(marker, place), false);
        return look.state.present && !left_by_another(look, first_target);
    };
    for (int place = 0; place < taken; ++place) {
        if (commit_at(place)) return true;
    }
    const std::optional<int> told = first ? place_told(pointer_in_chain(marker, *first)) : std::nullopt;
    return told && *told != taken && commit_at(*told);
}

/// Takes the marker as take_marker does, which tells a STOP meanwhile.
Descriptor take_marker_or_stop(Place& marker, std::string_view first_target, std::vector<Place>& pointers,
                               const PairStep& step) {
    const StepWords words(first_target, step);
    const Place first_name = marker;
    reach_step(15);
    bool waited = false;
    std::optional<WaitingMessage> window;
    std::optional<std::chrono::steady_clock::time_point> kept_out_since;
    // Other programs' locks keep the marker at `kept_at`, of the status `status` where known, out of reach: for a few
    // seconds at most, told in the waiting window by whose they are, and then in words.
    const auto kept_out = [&](const Place& kept_at, const std::optional<struct stat>& status, bool left_over) {
        const auto now = std::chrono::steady_clock::now();
        if (kept_out_since && now - *kept_out_since <= longest_lockout) return;
        const std::string holders = status ? lock_holders(*status) : std::string("another program");
        if (kept_out_since) refuse_locked_out(kept_at, words, holders, left_over);
        kept_out_since = now;
        window.emplace(fmt::format("Waiting for {} to let go of the hidden file {} beside {} ...", holders,
                                   kept_at.name(), first_target));
    };
    for (int attempt = 0;; ++attempt) {
        if (attempt > 2) {
            // What stands at the chain's names keeps changing, or others' locks keep a marker out of reach.
            if (!window)
                window.emplace(
                    fmt::format("Waiting for other programs to let go of what marks a save of {} ...", first_target));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            checkpoint();
        }
        // Anyone may open a marker, and so knows to wait, and only its owner may write it, whatever the umask: one that
        // others may write is a commit of the pair only where they may change the pair's files already. A drive that
        // keeps no modes shows it writable by all however it is made, as it shows the pair's files and their folder.
        // Anyone may also lock it for reading, which would keep a writer's lock out, and so a new marker is locked
        // before its name shows it, where the file system allows.
        Descriptor file = locked_anew(marker, 0644);
        if (!file.is_open()) {
            const int number = errno;
            // A settle that locked a new marker made at its name removes it, as it records nothing.
            if (number == EBUSY) continue;
            if (number == EAGAIN) {
                kept_out(marker, std::nullopt, false);
                continue;
            }
            if (number != EEXIST) refuse_marker_creation(marker, words, number);
            const MarkerState state = await_marker(first_name, first_target, waited);
            marker = name_in_chain(first_name, state.place);
            if (state.stranger) refuse_stranger(marker, step.doing, first_target);
            if (!state.present) continue;
            if (const std::optional<struct stat> status = drop_unsettled(marker, state, words))
                kept_out(marker, status, true);
            continue;
        }
        reach_step(14);
        const auto drop = [&] {
            drop_pointers(pointers);
            marker.remove_if_names(file);
        };
        if (!marker.names(file)) continue;
        const int place = place_in_chain(marker.name());
        std::optional<Identity> first;
        if (const std::optional<struct stat> status = status_of(resolve_path(first_target)))
            first = Identity::of(*status);
        try {
            if (first) leave_pointer(first_name, marker, *first, step.doing, first_target, pointers);
        } catch (...) {
            drop();
            throw;
        }
        if (!other_commit_than(first_name, place, first, first_target)) return file;
        // Another commit of the pair, begun at another name of the chain: this one makes way, and waits for it or
        // settles it.
        drop();
        file.close();
        const MarkerState state = await_marker(first_name, first_target, waited);
        if (state.stranger) refuse_stranger(name_in_chain(first_name, state.place), step.doing, first_target);
        if (state.present) {
            const Place found = name_in_chain(first_name, state.place);
            if (const std::optional<struct stat> status = drop_unsettled(found, state, words))
                kept_out(found, status, true);
        }
        marker = first_name;
    }
}

}  // namespace

Descriptor take_marker(Place& marker, std::string_view first_target, std::vector<Place>& pointers,
                       const PairStep& step) {
    try {
        return take_marker_or_stop(marker, first_target, pointers, step);
    } catch (const Stopped&) {
        refuse_after_stop(first_target, step);
    }
}

void refuse_replaced_folder(const std::string& folder, std::string_view first_target, const PairStep& step) {
    const StepWords words(first_target, step);
    // Named for words alone: what stands at the folder's path now is another user's input.
    const std::optional<struct stat> now = status_of(folder);
    const std::string what =
        !now                       ? std::string("nothing stands there now")
        : S_ISLNK(now->st_mode)    ? fmt::format("a link of user {} stands there now", user_name(now->st_uid))
        : now->st_uid != geteuid() ? fmt::format("a folder of user {} stands there now", user_name(now->st_uid))
                                   : std::string("another folder stands there now");
    throw RefusedWrite(
        fmt::format("Unable to {} {}: its folder {} was moved away while this {} looked at it, and {}. "
                    "Nothing is {} there. {} once the folder is back in its place.",
                    words.doing, words.subject, folder, words.noun, what, words.done, words.again));
}

void refuse_after_stop(std::string_view first_target, const PairStep& step) {
    // The step goes no further, as any that fails, and so it is told as they are.
    const StepWords words(first_target, step);
    throw StoppedWaiting(
        fmt::format("Unable to {} {}: STOP was pressed while waiting for another program. {} was "
                    "not {}.",
                    words.doing, words.subject, fs::path(words.subject).filename().string(), words.done));
}

std::optional<std::vector<std::string>> files_named_by(const Place& marker) {
    const Descriptor file(open_marker(marker));
    struct stat status {};
    if (!file.is_open() || fstat(file.number(), &status) != 0) return std::nullopt;
    // A PairHold's marker, that of a commit that records nothing yet, and what is no marker name no file.
    if (status.st_size == 0 || !S_ISREG(status.st_mode)) return std::vector<std::string>{};
    const std::optional<std::string> text = text_of(file, status);
    const std::optional<PairRecord> record = text ? record_in(*text, marker.path()) : std::nullopt;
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

void refuse_stranger(const Place& marker, std::string_view doing, std::string_view first_target) {
    // Where this user may not remove it, its owner may; another user's is named, and left as it is.
    const std::optional<struct stat> status = marker.status();
    const bool theirs = status && status->st_uid != geteuid();
    const bool others = theirs && !may_remove(marker, *status);
    std::string whose;
    if (theirs) {
        const std::string_view kind = S_ISDIR(status->st_mode)   ? "a folder"
                                      : S_ISLNK(status->st_mode) ? "a link"
                                      : S_ISREG(status->st_mode) ? "a file"
                                                                 : kind_of(status->st_mode);
        whose = fmt::format(": {} of user {}", kind, user_name(status->st_uid));
    }
    throw FileError(
        fmt::format("Unable to {} {}: something that no save of this program left stands beside it, at a "
                    "hidden name that begins with {}{}. {} it, then try again.",
                    doing, first_target, marker_prefix, whose,
                    others ? fmt::format("Ask user {}, whose it is, to remove", user_name(status->st_uid))
                           : std::string("Remove")));
}

}  // namespace kovalt::detail

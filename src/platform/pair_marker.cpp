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
        if (pointer_place(pointer) == place) return;
        if (const std::optional<struct stat> status = pointer.status();
            attempt == 0 && status && S_ISREG(status->st_mode) && status->st_uid == geteuid() && pointer.remove())
            continue;
        refuse_stranger(pointer, doing, first_target);
    }
}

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

MarkerState await_marker(const Place& marker, const FirstTarget& first, bool& waited, SettledFiles* unsettled,
                         std::optional<struct stat>* others_hold) {
    // What this program reads or commits of a pair that it holds need not wait for its own hold, at whichever name of
    // the chain it holds it.
    if (Place held_as; held_here(marker, &held_as) >= 0)
        return {.present = true, .held = true, .place = place_in_chain(held_as.name())};
    std::optional<WaitingMessage> window;
    // The marker that a writer has held since `held_since`, and whether a program of this user is known to hold it,
    // which may take as long as its save does.
    Identity held;
    std::chrono::steady_clock::time_point held_since;
    bool ours = false;
    for (;;) {
        const MarkerState state = settle_marker(marker, unsettled, nullptr, first);
        if (!state.held) return state;
        waited = true;
        const std::optional<struct stat> status = name_in_chain(marker, state.place).status();
        if (const auto now = std::chrono::steady_clock::now(); !status || Identity::of(*status) != held) {
            held = status ? Identity::of(*status) : Identity{};
            held_since = now;
            ours = false;
        } else if (!ours && now - held_since > longest_lockout) {
            ours = locked_by_this_user(*status);
            if (!ours) {
                if (others_hold != nullptr) *others_hold = status;
                return state;
            }
        }
        if (!window) window.emplace(fmt::format("Waiting for another program to finish saving {} ...", first.words));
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
                       const FirstTarget& first_target) {
    const auto commit_at = [&](int place) {
        const MarkerLook look = look_at_one(name_in_chain(marker, place), false);
        return look.state.present && !left_by_another(look, first_target);
    };
    for (int place = 0; place < taken; ++place) {
        if (commit_at(place)) return true;
    }
    const std::optional<int> told = first ? pointer_place(pointer_in_chain(marker, *first)) : std::nullopt;
    return told && *told != taken && commit_at(*told);
}

/// Takes the marker as take_marker does, which tells a STOP meanwhile.
Descriptor take_marker_or_stop(Place& marker, const FirstTarget& first_target, std::vector<Place>& pointers,
                               const PairStep& step) {
    const StepWords words(first_target.words, step);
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
                                   kept_at.name(), first_target.words));
    };
    for (int attempt = 0;; ++attempt) {
        if (attempt > 2) {
            // What stands at the chain's names keeps changing, or others' locks keep a marker out of reach.
            if (!window)
                window.emplace(fmt::format("Waiting for other programs to let go of what marks a save of {} ...",
                                           first_target.words));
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
            std::optional<struct stat> others;
            const MarkerState state = await_marker(first_name, first_target, waited, nullptr, &others);
            marker = name_in_chain(first_name, state.place);
            if (others) refuse_held_by_others(marker, *others, first_target.words, step);
            if (state.stranger) refuse_stranger(marker, step.doing, first_target.words);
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
        if (const std::optional<struct stat> status = first_target.beside(first_name).status())
            first = Identity::of(*status);
        try {
            if (first) leave_pointer(first_name, marker, *first, step.doing, first_target.words, pointers);
        } catch (...) {
            drop();
            throw;
        }
        if (!other_commit_than(first_name, place, first, first_target)) return file;
        // Another commit of the pair, begun at another name of the chain: this one makes way, and waits for it or
        // settles it.
        drop();
        file.close();
        std::optional<struct stat> others;
        const MarkerState state = await_marker(first_name, first_target, waited, nullptr, &others);
        if (others) refuse_held_by_others(name_in_chain(first_name, state.place), *others, first_target.words, step);
        if (state.stranger) refuse_stranger(name_in_chain(first_name, state.place), step.doing, first_target.words);
        if (state.present) {
            const Place found = name_in_chain(first_name, state.place);
            if (const std::optional<struct stat> status = drop_unsettled(found, state, words))
                kept_out(found, status, true);
        }
        marker = first_name;
    }
}

}  // namespace

Descriptor take_marker(Place& marker, const FirstTarget& first, std::vector<Place>& pointers, const PairStep& step) {
    try {
        return take_marker_or_stop(marker, first, pointers, step);
    } catch (const Stopped&) {
        refuse_after_stop(first.words, step);
    }
}

void refuse_held_by_others(const Place& marker, const struct stat& status, std::string_view first_target,
                           const PairStep& step) {
    refuse_locked_out(marker, StepWords(first_target, step), writer_lock_holders(status), false);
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
    // A load reads past it where it can, and its callers word what they cannot open; a step that would write is told
    // in these words.
    const std::string said = fmt::format(
        "Unable to {} {}: something that no save of this program left stands beside it, at a "
        "hidden name that begins with {}{}. {} it, then try again.",
        doing, first_target, marker_prefix, whose,
        others ? fmt::format("Ask user {}, whose it is, to remove", user_name(status->st_uid)) : std::string("Remove"));
    if (doing == "open file") throw FileError(said);
    throw RefusedWrite(said);
}

}  // namespace kovalt::detail

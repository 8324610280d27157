#include "platform/marker_look.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <span>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/marker_locks.h"
#include "platform/marker_rule.h"
#include "platform/paths.h"
#include "platform/staging_names.h"

namespace kovalt::detail {

namespace fs = std::filesystem;

Descriptor open_marker(const Place& marker) { return marker.open(O_RDONLY | O_NOFOLLOW | O_NONBLOCK); }

namespace {

MarkerState stranger_at(const struct stat& status) {
    return {.present = true, .stranger = true, .identity = Identity::of(status)};
}

}  // namespace

Descriptor open_to_write(const Descriptor& file) {
    return Descriptor(open(fmt::format("/proc/self/fd/{}", file.number()).c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
}

std::optional<std::string> text_of(const Descriptor& file, const struct stat& status) {
    std::string text(std::min<std::int64_t>(status.st_size, 1 << 16), '\0');
    if (pread(file.number(), text.data(), text.size(), 0) != std::ssize(text)) return std::nullopt;
    return text;
}

namespace {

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

}  // namespace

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

bool left_by_another(const MarkerLook& look, const FirstTarget& first) {
    // Any file there, as the owner of the folder or the superuser, or where the folder has no sticky bit.
    struct stat place {};
    const auto replaces_any = [&look, &place] {
        return (place.st_mode & S_ISVTX) == 0 || look.status->st_uid == 0 || look.status->st_uid == place.st_uid;
    };
    if (!look.state.present || !look.status || fstat(look.path.at(), &place) != 0 || replaces_any()) return false;
    std::vector<Place> files;
    if (!first.name.empty()) files.push_back(first.beside(look.path));
    if (look.file.is_open() && S_ISREG(look.status->st_mode)) {
        const std::optional<std::string> text = text_of(look.file, *look.status);
        if (const std::optional<PairRecord> record = text ? record_in(*text, look.path.path()) : std::nullopt) {
            for (const PairRecord::Move& move : record->moves) {
                for (const std::string& path : {move.staging, move.target}) {
                    if (path.empty()) continue;
                    files.push_back(beside_marker(look.path, path));
                    if (!files.back().is_open()) return true;
                }
            }
        }
    }
    if (!could_replace(*look.status, place, files)) return true;
    return !first.name.empty() &&
           std::ranges::none_of(files, [](const Place& file) { return file.status().has_value(); }) &&
           sticky_bit_keeps(geteuid(), look.status->st_uid, place);
}

namespace {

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

}  // namespace

namespace {

/// A look at the marker's chain: at the first name of it that holds no file left by another (left_by_another). Anyone
/// may read a marker, so a file there that this user may not read is none, and is read past, unless it is of the
/// owner of the first target, which may have made it so, and counts as held. A look that ends at a free name follows
/// the pointer of the file open as the first target, `first_file`, or else of the one that it names.
MarkerLook look_at(const Place& marker, bool to_settle, const FirstTarget& first_target,
                   const Identity* first_file = nullptr) {
    const Place target_at = first_target.beside(marker);
    const auto judged = [&target_at](MarkerLook look) {
        if (look.unreadable && S_ISREG(look.status->st_mode) && target_at.is_open()) {
            const std::optional<struct stat> target = target_at.status();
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
        } else if (const std::optional<struct stat> status = target_at.status()) {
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

}  // namespace

namespace {

/// The pointers of the chain of `marker` that may point at a marker that a settle is to remove: the one by which a look
/// found it, and those of the files that the first target may name, as the record or the first target tells them.
/// Known before the settle, which removes the former first target's last link.
std::vector<Place> pointers_to(const Place& marker, const MarkerLook& look, const std::optional<PairRecord>& record,
                               const FirstTarget& first_target) {
    std::vector<Place> pointers;
    if (look.pointer.is_open()) pointers.push_back(look.pointer);
    std::vector<Place> files;
    if (record && !record->removal) {
        pointers.push_back(pointer_in_chain(marker, record->moves[0].staged));
        files = {beside_marker(marker, record->moves[0].target), beside_marker(marker, record->backup)};
    }
    files.push_back(first_target.beside(marker));
    for (const Place& file : files) {
        if (const std::optional<struct stat> status = file.status())
            pointers.push_back(pointer_in_chain(marker, Identity::of(*status)));
    }
    return pointers;
}

}  // namespace

FirstTarget FirstTarget::named(std::string_view name) {
    return {name.empty() ? std::string() : file_name_of(resolve_path(name)), std::string(name)};
}

MarkerState settle_marker(const Place& name, SettledFiles* unsettled, bool* found, const FirstTarget& first_target) {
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
        (record->removal || std::ranges::any_of(record->moves, [&marker](const PairRecord::Move& move) {
             return holds_staged(beside_marker(marker, move.staging), move) ||
                    holds_staged(beside_marker(marker, move.target), move);
         }));
    const auto read_unsettled = [&] {
        if (unsettled != nullptr && record)
            *unsettled = {{record->moves[0].target, record->moves[1].target},
                          files_once_settled(*record, identities_hold, marker)};
        return look.state;
    };
    // Where other programs' locks keep this out, what the marker records is read as settling would leave it.
    if (!look.locked) return read_unsettled();
    const int place = place_in_chain(marker.name());
    const std::vector<Place> pointers =
        place == 0 ? std::vector<Place>{} : pointers_to(first_in_chain(marker), look, record, first_target);
    try {
        if (record) settle(*record, identities_hold, marker);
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

MarkerState look_at_marker(const Place& marker, const FirstTarget& first, const Identity* first_file) {
    return look_at(marker, false, first, first_file).state;
}

std::optional<int> pointer_place(const Place& pointer) { return place_told(pointer); }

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

}  // namespace kovalt::detail

#include "platform/file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t buffer_size = 1 << 18;
/// How much of a large file may wait in memory for the disk: see StagedFile::send_to_disk.
constexpr std::int64_t sync_chunk = std::int64_t{1} << 25;

[[noreturn]] void fail(std::string_view verb, std::string_view path, int number = errno) {
    const std::string reason = number == ENOSPC ? "The disk is full" : std::generic_category().message(number);
    throw FileError(fmt::format("Unable to {} file {}: {}.", verb, path, reason));
}

/// 0, or the system's number for the failure.
int write_fully(const Descriptor& file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.number(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return errno;
        if (written > 0) bytes = bytes.subspan(written);
    }
    return 0;
}

constexpr std::uint64_t fnv_basis = 14695981039346656037ULL;

/// 64-bit FNV-1a, continuing from `hash`.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = fnv_basis) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

/// Where the number of a process means that process: this boot of this machine, and the namespace in which processes
/// are numbered. A folder shared with another machine, or with a container, holds files whose numbers mean processes
/// elsewhere. Empty where the system does not tell.
const std::string& process_space() {
    static const std::string space = [] {
        std::array<char, 64> boot{};
        const Descriptor file(open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC));
        const ssize_t length = file.is_open() ? ::read(file.number(), boot.data(), boot.size()) : -1;
        struct stat numbering {};
        if (length <= 0 || stat("/proc/self/ns/pid", &numbering) != 0) return std::string();
        const std::uint64_t hash = fnv1a(fmt::format("{}:{}", numbering.st_dev, numbering.st_ino),
                                         fnv1a(std::string_view(boot.data(), length)));
        return fmt::format("{:016x}", hash);
    }();
    return space;
}

/// A hidden name in the same folder, and so on the same file system, that names the process that made it and where
/// it runs (see staging_origin).
std::string unused_name_beside(const std::string& path) {
    static std::uint64_t count = 0;
    const std::string owner =
        process_space().empty() ? std::to_string(getpid()) : fmt::format("{}-{}", getpid(), process_space());
    for (;;) {
        std::string name = fs::path(path).replace_filename(fmt::format(".kovalt-{}-{}.tmp", owner, ++count));
        if (access(name.c_str(), F_OK) != 0) return name;
    }
}

/// Opens for writing without waiting: a named pipe that nobody reads would hold the program for ever.
Descriptor open_to_write(const std::string& path, int flags) {
    Descriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | flags, 0666));
    if (file.is_open()) fcntl(file.number(), F_SETFL, fcntl(file.number(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string handle_of(const Descriptor& file) { return fmt::format("/proc/self/fd/{}", file.number()); }

/// A file beside `path` that has no name yet, and so vanishes if the program is killed. Not open where the system
/// cannot make one, or could not name it later.
Descriptor nameless_file_beside(const std::string& path) {
    Descriptor file(open(fs::path(path).parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.is_open() && access(handle_of(file).c_str(), F_OK) != 0) file.close();
    return file;
}

/// Keeps a file's present contents (or its absence) while it is replaced, to be restored or dropped. The name of the
/// copy is chosen first, so that a pair's marker can name it before it exists.
class Backup {
public:
    explicit Backup(std::string path) : path_(std::move(path)) {
        if (access(path_.c_str(), F_OK) == 0) copy_ = unused_name_beside(path_);
    }

    void take() const {
        // A second link leaves no moment without the file, but not every file system has links.
        if (!copy_.empty() && link(path_.c_str(), copy_.c_str()) != 0 && rename(path_.c_str(), copy_.c_str()) != 0)
            fail("replace", path_);
    }

    void restore() const {
        if (copy_.empty()) {
            unlink(path_.c_str());
        } else if (rename(copy_.c_str(), path_.c_str()) == 0) {
            drop();  // Renaming one link of a file onto another leaves both.
        }
    }

    void drop() const { unlink(copy_.c_str()); }
    const std::string& copy() const { return copy_; }

private:
    std::string path_;
    std::string copy_;
};

constexpr std::string_view staging_prefix = ".kovalt-";
constexpr std::string_view marker_prefix = ".kovalt-pair-";

void sync_folder_of(const std::string& path) {
    const Descriptor folder(open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open() || fsync(folder.number()) != 0) fail("write", path);
}

/// The marker of a pair whose first target is `target` (an absolute path). A name may differ in case only from the one
/// a load asks for, and may be as long as a file name can be, so the marker is named by a hash of it.
std::string marker_of(const std::string& target) {
    std::string name = fs::path(target).filename().string();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return fs::path(target).replace_filename(fmt::format("{}{:016x}", marker_prefix, fnv1a(name)));
}

/// A file's place on the disk. A copy of the file, of its folder or of the whole disk has another one.
struct Identity {
    std::uint64_t device = 0, inode = 0;

    static Identity of(const struct stat& status) { return {status.st_dev, status.st_ino}; }
    bool operator==(const Identity&) const = default;
};

/// What a pair's marker records: for each file its staging name, its target, the staging file's identity and size,
/// the link that keeps the first target's former contents, and the marker's own identity, by which a settle knows
/// whether the identities still hold. Fields end in NUL, which no path holds. Markers of earlier versions lack the
/// sizes and the marker's identity.
struct PairRecord {
    struct Move {
        std::string staging, target;
        Identity staged;
        /// Unknown in a marker of an earlier version.
        std::optional<std::int64_t> size;
    };
    std::array<Move, 2> moves;
    std::string backup;
    std::optional<Identity> marker;

    std::string encode() const {
        std::string text = "pair";
        text.push_back('\0');
        const auto add = [&text](const std::string& field) { text.append(field).push_back('\0'); };
        for (const Move& move : moves) {
            for (const std::string& field : {move.staging, move.target, std::to_string(move.staged.device),
                                             std::to_string(move.staged.inode), std::to_string(move.size.value())}) {
                add(field);
            }
        }
        add(backup);
        add(std::to_string(marker.value().device));
        add(std::to_string(marker.value().inode));
        return text;
    }

    static std::optional<PairRecord> decode(std::string_view text) {
        std::vector<std::string_view> fields;
        while (!text.empty()) {
            const std::size_t end = text.find('\0');
            if (end == std::string_view::npos) return std::nullopt;
            fields.push_back(text.substr(0, end));
            text.remove_prefix(end + 1);
        }
        const bool earlier = fields.size() == 10;
        if ((!earlier && fields.size() != 14) || fields[0] != "pair") return std::nullopt;
        const auto number = [](std::string_view field, auto& value) {
            return std::from_chars(field.data(), field.data() + field.size(), value).ec == std::errc();
        };
        const int per_move = earlier ? 4 : 5;
        PairRecord record;
        for (int k = 0; k < 2; ++k) {
            Move& move = record.moves[k];
            const std::span<const std::string_view> own = std::span(fields).subspan(1 + per_move * k, per_move);
            move.staging = own[0];
            move.target = own[1];
            if (!number(own[2], move.staged.device) || !number(own[3], move.staged.inode)) return std::nullopt;
            if (!earlier && !number(own[4], move.size.emplace())) return std::nullopt;
        }
        record.backup = fields[1 + 2 * per_move];
        if (!earlier) {
            Identity& marker = record.marker.emplace();
            if (!number(fields[12], marker.device) || !number(fields[13], marker.inode)) return std::nullopt;
        }
        return record;
    }

    /// The record of a marker that was moved or copied with its folder into `folder`: the files that were beside it
    /// are sought beside it still.
    void move_to(const fs::path& folder) {
        const fs::path former = fs::path(moves[0].target).parent_path();
        if (former == folder) return;
        for (std::string* path : {&moves[0].staging, &moves[0].target, &moves[1].staging, &moves[1].target, &backup}) {
            if (!path->empty() && fs::path(*path).parent_path() == former)
                *path = (folder / fs::path(*path).filename()).string();
        }
    }
};

std::optional<struct stat> status_of(const std::string& path) {
    struct stat status {};
    if (path.empty() || lstat(path.c_str(), &status) != 0) return std::nullopt;
    return status;
}

bool exists(const std::string& path) { return status_of(path).has_value(); }

void reach_step(int step);

bool holds_staged(const std::string& path, const PairRecord::Move& move) {
    const std::optional<struct stat> status = status_of(path);
    return status && Identity::of(*status) == move.staged;
}

/// How settle leaves a pair, wherever the commit or an earlier settle was cut short: with its staged files in place, or
/// else with the former pair. A staged file is known by its identity while the folder keeps those, and in a copy of the
/// folder, where every identity changes, by facts that a copy keeps: a staging name that is gone, while its target has
/// the staged size, was renamed into place; and a rollback, once begun, has taken the backup of the first target, or
/// the first target itself where it had no former contents.
struct Settlement {
    std::array<bool, 2> is_staged{}, is_in_place{};
    bool rolled_back = false, forward = false;

    Settlement(const PairRecord& record, bool identities_hold) {
        const auto has_size = [](const std::string& path, const PairRecord::Move& move) {
            const std::optional<struct stat> status = status_of(path);
            return status && S_ISREG(status->st_mode) && (!move.size || status->st_size == *move.size);
        };
        const auto staged = [&](const PairRecord::Move& move) {
            return holds_staged(move.staging, move) || (!identities_hold && has_size(move.staging, move));
        };
        const auto in_place = [&](const PairRecord::Move& move) {
            return holds_staged(move.target, move) ||
                   (!identities_hold && !exists(move.staging) && has_size(move.target, move));
        };
        const PairRecord::Move& first = record.moves[0];
        rolled_back = record.backup.empty() ? !exists(first.staging) && !exists(first.target) : !exists(record.backup);
        for (int k = 0; k < 2; ++k) {
            is_staged[k] = staged(record.moves[k]);
            is_in_place[k] = !is_staged[k] && in_place(record.moves[k]);
        }
        forward = !rolled_back && (is_staged[0] || is_in_place[0]) && (is_staged[1] || is_in_place[1]);
    }

    /// The files that hold what the two targets hold once settled, changing nothing: empty for the first target where
    /// settling removes it.
    std::array<std::string, 2> settled_files(const PairRecord& record) const {
        const auto& [first, second] = record.moves;
        if (forward) {
            return {is_staged[0] ? first.staging : first.target, is_staged[1] ? second.staging : second.target};
        }
        if (!rolled_back && !record.backup.empty()) return {record.backup, second.target};
        return {!rolled_back && is_in_place[0] ? std::string() : first.target, second.target};
    }
};

/// Settles a pair as Settlement tells.
void settle(const PairRecord& record, bool identities_hold) {
    const Settlement plan(record, identities_hold);
    const auto& [is_staged, is_in_place, rolled_back, forward] = plan;
    const PairRecord::Move& first = record.moves[0];
    const auto change = [](int result, const std::string& path) {
        if (result != 0) fail("replace", path);
        reach_step(8);
    };
    if (forward) {
        for (int k = 0; k < 2; ++k) {
            const PairRecord::Move& move = record.moves[k];
            if (is_staged[k]) change(rename(move.staging.c_str(), move.target.c_str()), move.target);
        }
        if (!record.backup.empty()) change(unlink(record.backup.c_str()), record.backup);
    } else {
        // The former first target goes back before the staged files go, so that a settle cut short meanwhile is
        // known to be rolling back.
        if (!rolled_back && !record.backup.empty()) {
            change(rename(record.backup.c_str(), first.target.c_str()), first.target);
            // Renaming one link of a file onto another leaves both.
            if (exists(record.backup)) change(unlink(record.backup.c_str()), record.backup);
        } else if (!rolled_back && is_in_place[0]) {
            change(unlink(first.target.c_str()), first.target);
        }
        for (int k = 0; k < 2; ++k) {
            if (is_staged[k]) change(unlink(record.moves[k].staging.c_str()), record.moves[k].staging);
        }
    }
    for (const PairRecord::Move& move : record.moves) sync_folder_of(move.target);
}

/// The record that the marker `marker` holds as `text`, with its files sought beside it. None if it is of no
/// version known here.
std::optional<PairRecord> record_in(std::string_view text, const std::string& marker) {
    std::optional<PairRecord> record = PairRecord::decode(text);
    if (record) record->move_to(fs::path(marker).parent_path());
    return record;
}

/// What stands at the name of a pair's marker: none; one that a running program holds, as it commits the pair or
/// settles it; or one that nobody holds and that could not be settled, known by its identity.
struct MarkerState {
    bool present = false, held = false;
    Identity identity;

    bool operator==(const MarkerState&) const = default;
};

constexpr MarkerState no_marker{};
constexpr MarkerState held_marker{.present = true, .held = true};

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

/// Where one who could not settle a marker reads the pair that settling would leave: the files that Settlement names,
/// or, where the marker records nothing known here, the targets themselves.
using SettledFiles = std::optional<std::array<std::string, 2>>;

/// Finishes the commit that a marker records, unless the program that holds it is still at work. What stands at its
/// name afterwards. Where it stays unsettled, as in a folder that this user may not change, `unsettled` tells what a
/// reader reads meanwhile. `found` becomes true if there was a marker.
MarkerState settle_marker(const std::string& marker, SettledFiles* unsettled = nullptr, bool* found = nullptr) {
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
        if (unsettled != nullptr && record) *unsettled = Settlement(*record, identities_hold).settled_files(*record);
        return look.state;  // Tried again when the folder is next written.
    }
    return no_marker;
}

/// What stands at a marker's name, changing nothing.
MarkerState look_at_marker(const std::string& marker) { return look_at(marker, LOCK_SH).state; }

void reach_reading_step(int step) {
    if (pair_reading_seam != nullptr) pair_reading_seam(step);
}

/// A marker that this program holds for a PairHold, and the descriptor that holds it.
struct MarkerHeldHere {
    std::string marker;
    int file = -1;
};

std::vector<MarkerHeldHere>& markers_held_here() {
    static std::vector<MarkerHeldHere> held;
    return held;
}

/// The descriptor by which this program holds the marker for a PairHold, or -1. A load may spell the marker's path
/// otherwise (marker_to_look_at), through a link to a folder, so a marker is also known by its identity.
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

/// Waits while a running program holds the marker, and settles it once nobody does, as settle_marker. What stands at
/// its name then. `waited` becomes true if there was a commit to wait for.
MarkerState await_marker(const std::string& marker, std::string_view first_target, bool& waited,
                         SettledFiles* unsettled = nullptr) {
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

/// The marker of a pair whose first target `path` names, spelt as its commit spells it. None where no folder is known.
std::optional<std::string> marker_for(std::string_view path) {
    std::error_code failure;
    const std::string name = resolve_path(path);
    std::string target = fs::canonical(name, failure);
    if (failure) target = fs::absolute(name, failure);
    if (failure) return std::nullopt;
    return marker_of(target);
}

/// The same marker as a load looks for it, at less cost, and spelt otherwise where a folder on the way is a link. A
/// name spelt as on the disk that is no link, and climbs to no parent folder, is beside its marker as it stands.
std::optional<std::string> marker_to_look_at(std::string_view path) {
    const std::string given(path);
    struct stat status {};
    if (given.find('\\') == std::string::npos && lstat(given.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) &&
        std::ranges::none_of(fs::path(given), [](const fs::path& part) { return part == ".."; }))
        return marker_of(absolute_path(given));
    return marker_for(path);
}

/// The process that made a staging file, and whether its number means a process of this system (process_space).
/// The names of earlier versions tell no system.
struct StagingOrigin {
    pid_t pid = 0;
    bool here = false;
};

std::optional<StagingOrigin> staging_origin(std::string_view name) {
    if (!name.starts_with(staging_prefix) || !name.ends_with(".tmp")) return std::nullopt;
    name.remove_prefix(staging_prefix.size());
    name.remove_suffix(4);
    StagingOrigin origin;
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), origin.pid);
    if (failure != std::errc() || end == name.data() + name.size() || *end != '-' || origin.pid <= 0)
        return std::nullopt;
    name.remove_prefix(end + 1 - name.data());
    // What follows the number is the system and a count, or a count alone.
    const std::size_t count = name.rfind('-');
    origin.here =
        count != std::string_view::npos && !process_space().empty() && name.substr(0, count) == process_space();
    return origin;
}

/// Whether a process of that number runs in this system, under any user.
bool process_runs(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

/// The names of the files that a marker which could not be settled names, or none if it could not be read.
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

/// A workbook that earlier versions exported was staged as ".<name>.xlsx.XXXXXX" (six letters or digits) by a child
/// process that could outlive the program; such a file is left over once it has not changed for some minutes.
bool earlier_workbook_staging(std::string_view name) {
    constexpr std::string_view book = ".xlsx.";
    constexpr std::size_t random_part = 6;
    if (name.size() < 1 + 1 + book.size() + random_part || name.front() != '.') return false;
    const std::string_view end = name.substr(name.size() - random_part);
    return name.substr(name.size() - random_part - book.size(), book.size()) == book &&
           std::ranges::all_of(end, [](const char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

/// Finishes the commits cut short in a folder and removes the staging files that no running program will commit: those
/// of a process of this system that has ended, at once, and those of a process elsewhere, which may still run on a
/// machine that shares the folder, after a day. A file that a marker still names is kept for its commit.
void tidy_folder(const std::string& target) {
    const std::string folder = fs::path(target).parent_path();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    std::vector<std::string> markers, stale;
    const std::time_t day_ago = std::time(nullptr) - 24 * 60 * 60;
    const std::time_t minutes_ago = std::time(nullptr) - 10 * 60;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (earlier_workbook_staging(name)) {
            const std::string path = (fs::path(folder) / name).string();
            struct stat status {};
            if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_mtime < minutes_ago)
                stale.push_back(path);
            continue;
        }
        if (!name.starts_with(staging_prefix)) continue;
        const std::string path = (fs::path(folder) / name).string();
        if (name.starts_with(marker_prefix)) {
            markers.push_back(path);
        } else if (const std::optional<StagingOrigin> origin = staging_origin(name);
                   origin && !process_runs(origin->pid)) {
            struct stat status {};
            if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                (origin->here || status.st_mtime < day_ago))
                stale.push_back(path);
        }
    }
    closedir(listing);
    for (const std::string& marker : markers) settle_marker(marker);
    // A marker that could not be settled yet may name a staged file or a backup as old as the file it keeps.
    std::vector<std::string> kept;
    for (const std::string& marker : markers) {
        if (!exists(marker)) continue;
        std::optional<std::vector<std::string>> named = files_named_by(marker);
        if (!named) return;
        kept.insert(kept.end(), named->begin(), named->end());
    }
    for (const std::string& path : stale) {
        if (std::ranges::find(kept, fs::path(path).filename().string()) == kept.end()) unlink(path.c_str());
    }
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

/// Takes the marker of a pair whose first target is `first_target` for this program: an empty file at its name, held
/// locked. While another program holds the marker, this waits as open_pair does, and one whose program has ended is
/// settled first; no marker that a running program holds is ever replaced. Once taken, nobody else removes it.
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

/// The marker of a pair being committed, in place and locked from construction to remove(): the one of this program's
/// PairHold of the pair, or else one taken for the commit, once no other program holds it.
class PairMarker {
public:
    explicit PairMarker(const std::string& first_target) : path_(marker_of(first_target)) {
        if (held_here(path_) < 0) own_ = take_marker(path_, first_target);
    }

    /// Puts the record in place, as it must be before any rename.
    void record(PairRecord record) {
        const Descriptor file(dup(own_.is_open() ? own_.number() : held_here(path_)));
        struct stat status {};
        int failure = !file.is_open() || fstat(file.number(), &status) != 0 ? errno : 0;
        record.marker = Identity::of(status);
        const std::string text = record.encode();
        if (failure == 0) failure = write_fully(file, std::as_bytes(std::span(text)));
        if (failure == 0 && fdatasync(file.number()) != 0) failure = errno;
        if (failure != 0) {
            remove();
            fail("write", path_, failure);
        }
        sync_folder_of(path_);
    }

    /// Ends a PairHold of the pair too.
    void remove() {
        unlink(path_.c_str());
        std::erase_if(markers_held_here(), [this](const MarkerHeldHere& held) { return held.marker == path_; });
        own_.close();
    }

private:
    std::string path_;
    Descriptor own_;
};

void reach_step(int step) {
    if (commit_pair_seam != nullptr) commit_pair_seam(step);
}

/// A link that names its file relative to its own folder would point elsewhere from another one, so it moves as a link
/// with the full path of that file. False when the source is no such link or stays in its folder.
bool move_relative_link(const std::string& from, const std::string& to) {
    std::error_code failure;
    const fs::path aim = fs::read_symlink(from, failure);
    const fs::path folder = fs::path(absolute_path(from)).parent_path();
    if (failure || aim.is_absolute() || folder == fs::path(absolute_path(to)).parent_path()) return false;
    const std::string link = unused_name_beside(to);
    if (symlink((folder / aim).lexically_normal().c_str(), link.c_str()) != 0) fail("move", from + " to " + to);
    if (rename(link.c_str(), to.c_str()) != 0) {
        const int number = errno;
        unlink(link.c_str());
        fail("move", from + " to " + to, number);
    }
    if (unlink(from.c_str()) != 0) {
        const int number = errno;
        unlink(to.c_str());
        fail("move", from + " to " + to, number);
    }
    return true;
}

}  // namespace

void (*commit_pair_seam)(int step) = nullptr;
void (*pair_reading_seam)(int step) = nullptr;

bool Descriptor::close() { return !is_open() || ::close(std::exchange(number_, -1)) == 0; }

InputFile::InputFile(std::string_view path)
    : path_(resolve_path(path)), file_(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat status {};
    if (!file_.is_open() || fstat(file_.number(), &status) != 0) fail("open", path_);
    if (S_ISDIR(status.st_mode)) fail("open", path_, EISDIR);
    size_ = status.st_size;
    device_ = status.st_dev;
    inode_ = status.st_ino;
}

void InputFile::name_as(std::string path) { path_ = std::move(path); }

bool InputFile::still_named() const {
    struct stat status {};
    return stat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_;
}

void InputFile::throw_truncated() const {
    throw FileError(fmt::format("File {} is truncated or damaged: it ends too soon.", path_));
}

void InputFile::seek(std::int64_t position) {
    if (position < 0 || position > size_) throw_truncated();
    position_ = position;
}

void InputFile::skip(std::int64_t bytes) {
    if (bytes > 0) require(bytes);
    seek(position_ + bytes);
}

void InputFile::require(std::int64_t bytes) const {
    if (bytes < 0 || bytes > remaining()) throw_truncated();
}

void InputFile::read_at(std::int64_t offset, std::span<std::byte> bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = pread(file_.number(), bytes.data(), bytes.size(), offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) fail("read", path_);
        if (count == 0) throw_truncated();
        bytes = bytes.subspan(count);
        offset += count;
    }
}

void InputFile::read_bytes(std::span<std::byte> bytes) {
    const std::int64_t count = std::ssize(bytes);
    require(count);
    if (count == 0) return;
    const std::int64_t buffer_end = buffer_start_ + std::ssize(buffer_);
    const bool buffered = position_ >= buffer_start_ && position_ + count <= buffer_end;
    constexpr std::int64_t page = 4096;
    if (!buffered && count >= 2 * page) {
        read_at(position_, bytes);
    } else {
        if (!buffered) {
            // Reading far ahead pays only when the reads follow each other; a column is read in jumps.
            const bool sequential = position_ >= buffer_start_ && position_ <= buffer_end;
            std::vector<std::byte> block = std::exchange(buffer_, {});
            block.resize(std::min(remaining(), sequential ? buffer_size : std::max(count, page)));
            read_at(position_, block);
            buffer_ = std::move(block);
            buffer_start_ = position_;
        }
        std::memcpy(bytes.data(), buffer_.data() + (position_ - buffer_start_), count);
    }
    position_ += count;
}

std::string InputFile::read_string(std::int64_t bytes) {
    require(bytes);
    std::string text(bytes, '\0');
    read_into(std::span(text));
    return text;
}

StagedFile::StagedFile(std::string_view path) : path_(resolve_path(path)) {
    if (file_name_of(path_).empty()) fail("create", path_, path_.empty() ? ENOENT : EISDIR);
    struct stat old {};
    const bool replaces = stat(path_.c_str(), &old) == 0;
    if (replaces && !S_ISREG(old.st_mode)) {
        file_ = open_to_write(path_, 0);
        if (!file_.is_open()) fail("create", path_);
        return;
    }
    if (replaces && access(path_.c_str(), W_OK) != 0) fail("replace", path_);
    std::error_code failure;
    target_ = replaces ? fs::canonical(path_, failure) : fs::absolute(path_, failure);
    if (failure) fail("create", path_, failure.value());
    tidy_folder(target_);
    file_ = nameless_file_beside(target_);
    if (!file_.is_open()) {
        staging_ = unused_name_beside(target_);
        file_ = Descriptor(open(staging_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    }
    if (!file_.is_open()) fail("create", path_);
    if (replaces) fchmod(file_.number(), old.st_mode & 0777);
}

StagedFile::~StagedFile() {
    if (!staging_.empty()) unlink(staging_.c_str());
}

void StagedFile::swap(StagedFile& other) noexcept {
    std::swap(path_, other.path_);
    std::swap(target_, other.target_);
    std::swap(staging_, other.staging_);
    std::swap(file_, other.file_);
    std::swap(buffer_, other.buffer_);
    std::swap(size_, other.size_);
    std::swap(passed_, other.passed_);
    std::swap(sent_, other.sent_);
    std::swap(settled_, other.settled_);
    std::swap(failure_, other.failure_);
}

void StagedFile::pass_on(std::span<const std::byte> bytes) {
    if (failure_ == 0) failure_ = write_fully(file_, bytes);
    if (failure_ != 0) fail("write", path_, failure_);
    passed_ += std::ssize(bytes);
    if (passed_ - sent_ >= sync_chunk) send_to_disk();
}

// A large file goes to the disk while it is written, at most a chunk behind, so that the sync before its commit waits
// for a chunk and not for gigabytes, and the command that writes it keeps hearing STOP. Errors are the final sync's
// to report.
void StagedFile::send_to_disk() {
    if (target_.empty()) return;
    if (sent_ > settled_) {
        sync_file_range(file_.number(), settled_, sent_ - settled_,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        settled_ = sent_;
    }
    sync_file_range(file_.number(), sent_, passed_ - sent_, SYNC_FILE_RANGE_WRITE);
    sent_ = passed_;
}

void StagedFile::flush() {
    pass_on(buffer_);
    buffer_.clear();
}

void StagedFile::write_bytes(std::span<const std::byte> bytes) {
    if (std::ssize(buffer_) + std::ssize(bytes) > buffer_size) flush();
    if (std::ssize(bytes) >= buffer_size) {
        pass_on(bytes);
    } else {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
    size_ += std::ssize(bytes);
}

void StagedFile::write_rest_of(InputFile& source, std::optional<std::int64_t> bytes) {
    for (std::int64_t left = std::min(source.remaining(), bytes.value_or(source.remaining())); left > 0;) {
        const std::int64_t count = std::min(left, buffer_size);
        write(source.read_string(count));
        left -= count;
    }
}

std::string StagedFile::name_for_writers() const { return handle_of(file_); }

void StagedFile::finish() {
    flush();
    if (!file_.is_open()) return;
    // A file renamed into place must hold its bytes after a power failure too.
    if (!target_.empty() && fdatasync(file_.number()) != 0) failure_ = errno;
    if (failure_ == 0 && (!give_staging_name() || !file_.close())) failure_ = errno;
    if (failure_ != 0) fail("write", path_, failure_);
}

bool StagedFile::give_staging_name() {
    if (target_.empty() || !staging_.empty()) return true;
    staging_ = unused_name_beside(target_);
    return linkat(AT_FDCWD, handle_of(file_).c_str(), AT_FDCWD, staging_.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

void StagedFile::commit() {
    finish();
    if (!staging_.empty() && rename(staging_.c_str(), target_.c_str()) != 0) fail("replace", path_);
    staging_.clear();
}

void commit_pair(StagedFile& first, StagedFile& second) {
    first.finish();
    second.finish();
    if (first.target_.empty() || second.target_.empty()) {
        first.commit();
        return second.commit();
    }
    sync_folder_of(first.target_);
    if (fs::path(first.target_).parent_path() != fs::path(second.target_).parent_path()) sync_folder_of(second.target_);
    reach_step(1);

    PairRecord record;
    for (int k = 0; k < 2; ++k) {
        const StagedFile& file = k == 0 ? first : second;
        struct stat status {};
        if (lstat(file.staging_.c_str(), &status) != 0) fail("write", file.path_);
        record.moves[k] = {file.staging_, file.target_, Identity::of(status), status.st_size};
    }
    // The first target is looked at once no other commit can change it. The marker names the backup before it is
    // taken, so that no moment leaves the first target's former contents where nothing would find them.
    PairMarker marker(first.target_);
    const Backup backup(first.target_);
    record.backup = backup.copy();
    marker.record(std::move(record));
    reach_step(6);
    try {
        backup.take();
    } catch (...) {
        marker.remove();
        throw;
    }
    reach_step(2);
    try {
        first.commit();
    } catch (...) {
        if (!backup.copy().empty()) backup.restore();
        reach_step(7);
        marker.remove();
        throw;
    }
    reach_step(3);
    try {
        second.commit();
    } catch (...) {
        backup.restore();
        reach_step(7);
        marker.remove();
        throw;
    }
    reach_step(4);
    sync_folder_of(first.target_);
    marker.remove();
    reach_step(5);
    backup.drop();
}

PairHold::PairHold(std::string_view first) {
    std::optional<std::string> marker = marker_for(first);
    if (!marker || held_here(*marker) >= 0) return;
    file_ = take_marker(*marker, first);
    markers_held_here().push_back({*marker, file_.number()});
    marker_ = std::move(*marker);
}

PairHold::~PairHold() {
    // A commit of the pair meanwhile has removed the marker already.
    if (!marker_.empty() && held_here(marker_) >= 0) {
        unlink(marker_.c_str());
        std::erase_if(markers_held_here(), [this](const MarkerHeldHere& held) { return held.marker == marker_; });
    }
}

bool complete_interrupted_pair(std::string_view path) {
    const std::optional<std::string> marker = marker_to_look_at(path);
    bool found = false;
    SettledFiles unsettled;
    if (marker) settle_marker(*marker, &unsettled, &found);
    return found && (unsettled ? exists((*unsettled)[0]) : file_exists(path));
}

bool await_pair(std::string_view path) {
    const std::optional<std::string> marker = marker_to_look_at(path);
    bool waited = false;
    if (marker) await_marker(*marker, path, waited);
    return waited;
}

// While a commit's marker is absent, or stays as it was and unheld, its two targets name one pair. So two files that
// their names still name after such a look, which followed both opens, are one pair. With no commit under way, that
// look is the only one. A marker that stays unsettled, as one in a folder that this user may not change, has the pair
// that settling would leave read in its place, with the targets' names.
InputPair open_pair(std::string_view first, std::string_view second, InputFile (*open)(const std::string& path)) {
    const std::array<std::string, 2> names{std::string(first), std::string(second)};
    const auto open_one = [open](const std::string& path) { return open != nullptr ? open(path) : InputFile(path); };
    const std::optional<std::string> marker = marker_to_look_at(first);
    if (!marker) return {open_one(names[0]), open_one(names[1])};
    // A pair that this program holds stays held by it meanwhile.
    MarkerState before = held_here(*marker) >= 0 ? held_marker : no_marker;
    bool failed_before = false, waited = false;
    for (bool again = false;; again = true) {
        SettledFiles settled;
        if (again) before = await_marker(*marker, first, waited, &settled);
        const std::array<std::string, 2>& paths = settled ? *settled : names;
        if (paths[0].empty())
            throw FileError(fmt::format("Unable to open file {}: it was left half saved.", resolve_path(names[0])));
        try {
            InputFile opened = open_one(paths[0]);
            reach_reading_step(1);
            InputFile other = open_one(paths[1]);
            if (look_at_marker(*marker) == before && opened.still_named() && other.still_named()) {
                if (settled) {
                    opened.name_as(resolve_path(names[0]));
                    other.name_as(resolve_path(names[1]));
                }
                return {std::move(opened), std::move(other)};
            }
        } catch (const FileError&) {
            // A commit that began and ended since the look may have had a file missing for a moment.
            if (look_at_marker(*marker) == before && std::exchange(failed_before, true)) throw;
        }
    }
}

std::string read_file(std::string_view path) {
    InputFile file(path);
    return file.read_string(file.size());
}

void write_file(std::string_view path, std::string_view bytes) {
    StagedFile file(path);
    file.write(bytes);
    file.commit();
}

void append_to_file(std::string_view path, std::string_view bytes) {
    const std::string name = resolve_path(path);
    Descriptor file = open_to_write(name, O_CREAT | O_APPEND);
    if (!file.is_open()) fail("open", name);
    const off_t former_length = lseek(file.number(), 0, SEEK_END);
    if (const int failure = write_fully(file, std::as_bytes(std::span(bytes))); failure != 0) {
        [[maybe_unused]] const int undone = ftruncate(file.number(), former_length);
        fail("write", name, failure);
    }
    if (!file.close()) fail("write", name);
}

void CopyFileBuffered(std::string_view source, std::string_view target) {
    InputFile from(source);
    if (target == "prn") return send_to_printer(source);
    if (same_file(source, target)) return;
    StagedFile to(target);
    to.write_rest_of(from);
    to.commit();
}

void move_file(std::string_view source, std::string_view target) {
    const std::string from = resolve_path(source);
    std::string to = resolve_path(target);
    if (same_file(from, to)) {
        // The target may be the file that a link of the source's name points to, and must then survive.
        if (absolute_path(from) != absolute_path(to)) return;
        to = join_path(folder_of(to), file_name_of(target));
    }
    if (move_relative_link(from, to)) return;
    if (rename(from.c_str(), to.c_str()) == 0) return;
    if (const int failure = errno; failure != EXDEV) fail("move", from + " to " + to, failure);
    CopyFileBuffered(from, to);
    if (unlink(from.c_str()) != 0) fail("remove", from);
}

bool remove_file(std::string_view path) { return unlink(resolve_path(path).c_str()) == 0; }

}  // namespace kovalt

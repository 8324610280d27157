#include "platform/marker_locks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/file_calls.h"
#include "platform/staging_names.h"

namespace kovalt::detail {
namespace {

namespace fs = std::filesystem;

/// A lock of the whole file.
struct flock whole_file(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

/// Whether a failure to make an unnamed file tells only that the file system, or the system, makes none.
bool makes_no_unnamed_files(int number) { return number == EOPNOTSUPP || number == EISDIR || number == EINVAL; }

/// Makes the file open as `file`, which no name shows, the file at `place`, unless something stands there.
bool link_unnamed(const Descriptor& file, const Place& place) {
    return linkat(AT_FDCWD, fmt::format("/proc/self/fd/{}", file.number()).c_str(), place.at(), place.name().c_str(),
                  AT_SYMLINK_FOLLOW) == 0;
}

/// Gives the file at `from` the name `to` in the same folder unless something stands there: by a second link, or
/// where the file system has none by a rename that replaces nothing. False, with errno, where neither can be made, or
/// EEXIST.
bool move_unless_taken(const Place& from, const Place& to) {
    if (linkat(from.at(), from.name().c_str(), to.at(), to.name().c_str(), 0) == 0) {
        from.remove();
        return true;
    }
    if (errno == EEXIST) return false;
    return renameat2(from.at(), from.name().c_str(), to.at(), to.name().c_str(), RENAME_NOREPLACE) == 0;
}

/// A file made at `place` and locked by a writer, or not open with errno: EAGAIN where another program's lock for
/// reading kept the writer's lock out, which removes the file, and EBUSY where another program locked it to write
/// first, which leaves it to that program.
Descriptor made_and_locked(const Place& place, mode_t mode) {
    Descriptor file = place.open(O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (!file.is_open()) return file;
    fchmod(file.number(), mode);
    const Taken taken = lock_as_writer(file.number());
    if (taken == Taken::yes) return file;
    const int number = taken == Taken::by_reader ? EAGAIN : taken == Taken::by_writer ? EBUSY : errno;
    if (taken != Taken::by_writer) place.remove_if_names(file);
    errno = number;
    return Descriptor();
}

/// How the system's lists of locks name the file of the status `status`.
std::string file_in_lock_lists(const struct stat& status) {
    return fmt::format("{:02x}:{:02x}:{}", major(status.st_dev), minor(status.st_dev), status.st_ino);
}

/// The user whose process the folder `folder` of the system's list of processes shows: its status tells, as the
/// folder's owner does not for a program that has made itself undumpable, whose folder is the superuser's.
std::optional<uid_t> owner_of_process(const std::string& folder) {
    std::FILE* text = std::fopen((folder + "/status").c_str(), "re");
    if (text == nullptr) return std::nullopt;
    std::optional<uid_t> owner;
    std::array<char, 256> line{};
    while (!owner && std::fgets(line.data(), line.size(), text) != nullptr) {
        // "Uid:\t1000\t1000\t1000\t1000": the real, effective, saved and file system user.
        std::istringstream words{std::string(line.data())};
        std::string heading;
        uid_t real = 0, effective = 0;
        if (words >> heading >> real >> effective && heading == "Uid:") owner = effective;
        if (heading == "Uid:") break;
    }
    std::fclose(text);
    return owner;
}

/// The users of the other processes, as this user may see their open files, one of which holds a lock on the file of
/// the status `status`: a lock of an open file names no process in the system's list of locks, but the details of the
/// open file tell its locks. Where `only` is given, the look ends at the first process of that user. A program that
/// has made itself undumpable shows its open files to nobody but the superuser: `hidden`, where given, becomes true
/// if a process of `only` hides them, which may be the one.
std::vector<uid_t> users_locking(const struct stat& status, std::optional<uid_t> only = std::nullopt,
                                 bool* hidden = nullptr) {
    std::vector<uid_t> users;
    const std::string file = " " + file_in_lock_lists(status) + " ";
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return users;
    while (const dirent* entry = readdir(processes)) {
        const std::string_view name = entry->d_name;
        if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) continue;
        // This program's own locks are its own to know of.
        if (name == std::to_string(getpid())) continue;
        const std::string folder = fmt::format("/proc/{}", name);
        struct stat process {};
        if (stat(folder.c_str(), &process) != 0) continue;
        // An undumpable program's folder is the superuser's; its open files show to nobody else, so only a look for
        // a user's programs asks whose it is.
        if (only && process.st_uid == 0 && geteuid() != 0) {
            if (const std::optional<uid_t> owner = owner_of_process(folder)) process.st_uid = *owner;
        }
        if ((only && process.st_uid != *only) || std::ranges::find(users, process.st_uid) != users.end()) continue;
        const fs::path details = folder + "/fdinfo";
        std::error_code failed;
        fs::directory_iterator listed(details, failed);
        if (failed && hidden != nullptr && failed == std::errc::permission_denied) *hidden = true;
        for (fs::directory_iterator open_file = std::move(listed), end; !failed && open_file != end;
             open_file.increment(failed)) {
            std::FILE* text = std::fopen(open_file->path().c_str(), "re");
            if (text == nullptr) continue;
            std::array<char, 256> line{};
            bool locks = false;
            while (!locks && std::fgets(line.data(), line.size(), text) != nullptr) {
                const std::string_view words = line.data();
                locks = words.starts_with("lock:") && words.find(file) != std::string_view::npos;
            }
            std::fclose(text);
            if (!locks) continue;
            users.push_back(process.st_uid);
            break;
        }
        if (only && !users.empty()) break;
    }
    closedir(processes);
    return users;
}

/// "user pat", "users pat and lee".
std::string users_in_words(const std::vector<uid_t>& users) {
    std::string names = user_name(users.front());
    for (std::size_t k = 1; k < users.size(); ++k) {
        names += fmt::format("{}{}", k + 1 == users.size() ? " and " : ", ", user_name(users[k]));
    }
    return fmt::format("{} {}", users.size() == 1 ? "user" : "users", names);
}

/// The numbers of the processes that hold locks on the file of the status `status`, as the system lists them: -1 for
/// a lock of an open file, which names none.
std::vector<pid_t> lockers_of(const struct stat& status) {
    std::vector<pid_t> lockers;
    std::FILE* list = std::fopen("/proc/locks", "re");
    if (list == nullptr) return lockers;
    const std::string file = file_in_lock_lists(status);
    std::array<char, 256> line{};
    while (std::fgets(line.data(), line.size(), list) != nullptr) {
        // "1: POSIX  ADVISORY  READ 4711 00:2d:1234 0 EOF"; a lock that waits has "->" after its number.
        std::istringstream words{std::string(line.data())};
        std::string number, kind, advice, access, pid, place;
        words >> number >> kind;
        if (kind == "->") words >> kind;
        words >> advice >> access >> pid >> place;
        pid_t locker = 0;
        if (place == file && std::from_chars(pid.data(), pid.data() + pid.size(), locker).ec == std::errc() &&
            locker != getpid())
            lockers.push_back(locker);
    }
    std::fclose(list);
    return lockers;
}

}  // namespace

bool writer_holds(int file) {
    struct flock lock = whole_file(F_RDLCK);
    if (fcntl(file, F_OFD_GETLK, &lock) == 0) return lock.l_type != F_UNLCK;
    if (flock(file, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    flock(file, LOCK_UN);
    return false;
}

Taken lock_as_writer(int file) {
    struct flock lock = whole_file(F_WRLCK);
    if (fcntl(file, F_OFD_SETLK, &lock) == 0) return Taken::yes;
    if (errno == EAGAIN || errno == EACCES) return writer_holds(file) ? Taken::by_writer : Taken::by_reader;
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return Taken::yes;
    return errno == EWOULDBLOCK ? Taken::by_writer : Taken::failed;
}

SettleLock lock_to_settle(int file, bool writable) {
    if (writable) {
        const Taken taken = lock_as_writer(file);
        if (taken == Taken::yes) return SettleLock::locked;
        if (taken == Taken::by_writer) return SettleLock::by_writer;
    } else if (writer_holds(file)) {
        return SettleLock::by_writer;
    }
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return writer_holds(file) ? SettleLock::by_writer : SettleLock::locked;
    return SettleLock::kept_out;
}

bool hold_against_settles(int file) {
    struct flock lock = whole_file(F_RDLCK);
    if (fcntl(file, F_OFD_SETLK, &lock) != 0 && errno != EINVAL) return false;
    if (flock(file, LOCK_SH | LOCK_NB) == 0) return true;
    lock.l_type = F_UNLCK;
    fcntl(file, F_OFD_SETLK, &lock);
    return false;
}

Descriptor locked_anew(const Place& place, mode_t mode) {
    if (Descriptor file(openat(place.at(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode)); file.is_open()) {
        fchmod(file.number(), mode);
        if (lock_as_writer(file.number()) != Taken::yes) return Descriptor();
        if (link_unnamed(file, place)) return file;
        if (errno == EEXIST) return Descriptor();
    } else if (!makes_no_unnamed_files(errno)) {
        return file;
    }
    Descriptor file;
    const std::string path = place.path();
    const std::string hidden = make_beside(path, {}, "save", path, [&](const std::string& name) {
        const Place at = place.beside(fs::path(name).filename());
        file = made_and_locked(at, mode);
        if (file.is_open()) return true;
        const int number = errno;
        if (number == EBUSY) at.remove();
        errno = number;
        return false;
    });
    if (hidden.empty()) return file;
    const Place made = place.beside(fs::path(hidden).filename());
    if (move_unless_taken(made, place)) return file;
    const int number = errno;
    made.remove();
    if (number == EEXIST) {
        errno = number;
        return Descriptor();
    }
    // No links, nor renames that replace nothing: made at its name, where another program may open it before the lock.
    return made_and_locked(place, mode);
}

std::string lock_holders(const struct stat& status) {
    std::vector<uid_t> users;
    bool unnamed = false;
    for (const pid_t locker : lockers_of(status)) {
        struct stat process {};
        unnamed |= locker <= 0;
        const std::string folder = fmt::format("/proc/{}", locker);
        if (locker <= 0 || stat(folder.c_str(), &process) != 0) continue;
        if (process.st_uid == 0 && geteuid() != 0) process.st_uid = owner_of_process(folder).value_or(0);
        if (std::ranges::find(users, process.st_uid) == users.end()) users.push_back(process.st_uid);
    }
    if (unnamed) {
        for (const uid_t user : users_locking(status)) {
            if (std::ranges::find(users, user) == users.end()) users.push_back(user);
        }
    }
    return users.empty() ? std::string("another program") : users_in_words(users);
}

bool locked_by_this_user(const struct stat& status) {
    bool hidden = false;
    if (!users_locking(status, geteuid(), &hidden).empty()) return true;
    // A writer's lock is taken on a file open for writing, so on a file of this user's that only its owner may write it
    // is a program's of this user (or of the superuser): where none that shows its open files holds it, one that hides
    // them does, and it is waited for as the others are.
    return hidden && status.st_uid == geteuid() && (status.st_mode & 022) == 0;
}

std::string writer_lock_holders(const struct stat& status) {
    std::string holders = lock_holders(status);
    if (holders != "another program") return holders;
    // A writer's lock is taken on a file open for writing.
    if (status.st_uid != geteuid() && (status.st_mode & 022) == 0) return users_in_words({status.st_uid});
    // None of this user's programs here: as on a drive that shows every file as this user's, or a share that another
    // machine locks too.
    return "a program of another user or another machine";
}

}  // namespace kovalt::detail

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

/// The numbers of the processes that hold locks on the file of the status `status`, as the system lists them: -1 for
/// a lock of an open file, which names none.
std::vector<pid_t> lockers_of(const struct stat& status) {
    std::vector<pid_t> lockers;
    std::FILE* list = std::fopen("/proc/locks", "re");
    if (list == nullptr) return lockers;
    const std::string file = fmt::format("{:02x}:{:02x}:{}", major(status.st_dev), minor(status.st_dev), status.st_ino);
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
    for (const pid_t locker : lockers_of(status)) {
        struct stat process {};
        if (locker > 0 && stat(fmt::format("/proc/{}", locker).c_str(), &process) == 0 &&
            std::ranges::find(users, process.st_uid) == users.end())
            users.push_back(process.st_uid);
    }
    if (users.empty()) return "another program";
    std::string names = user_name(users.front());
    for (std::size_t k = 1; k < users.size(); ++k) {
        names += fmt::format("{}{}", k + 1 == users.size() ? " and " : ", ", user_name(users[k]));
    }
    return fmt::format("{} {}", users.size() == 1 ? "user" : "users", names);
}

}  // namespace kovalt::detail

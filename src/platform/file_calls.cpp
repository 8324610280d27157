/*
 * Turns failures of Linux file calls into exceptions, error numbers or empty optionals. fail and
 * refuse_sticky_removal throw; write_fully hands its number back, so the caller can choose the
 * verb and path for fail. Nothing is kept between calls.
 */
#include "platform/file_calls.h"

#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/error.h"

namespace kovalt::detail {

void fail(std::string_view verb, std::string_view path, int number) {
    // A full disk gets its own type, so that callers can catch it apart from other failures.
    if (number == ENOSPC) throw DiskFull(fmt::format("Unable to {} file {}: The disk is full.", verb, path));
    throw FileError(fmt::format("Unable to {} file {}: {}.", verb, path, std::generic_category().message(number)));
}

int write_fully(const Descriptor& file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.number(), bytes.data(), bytes.size());
        // A signal that interrupts the write before any byte is taken is no failure: the same
        // bytes are offered again.
        if (written < 0 && errno != EINTR) return errno;
        // A write may take fewer bytes than offered: of 10 with 4 taken, the last 6 go next.
        if (written > 0) bytes = bytes.subspan(written);
    }
    return 0;
}

bool sticky_bit_keeps(uid_t user, uid_t owner, const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && user != 0 && user != owner && user != folder.st_uid;
}

void refuse_sticky_removal(std::string_view doing, std::string_view path, uid_t owner, std::string_view folder) {
    const std::string name = user_name(owner);
    throw RefusedWrite(
        fmt::format("Unable to {} {}: it is a file of user {}, and its folder {} lets only a file's "
                    "owner, the folder's owner and the superuser remove files there. Ask user {} to {} "
                    "it.",
                    doing, path, name, folder, name, doing));
}

std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    // The cast keeps bytes above 127 from being sign-extended into the hash's upper bits.
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

std::optional<struct stat> status_of(const std::string& path) {
    struct stat status {};
    // Any failure of lstat gives none, so exists is also false where a folder on the way may not
    // be searched.
    if (path.empty() || lstat(path.c_str(), &status) != 0) return std::nullopt;
    return status;
}

bool exists(const std::string& path) { return status_of(path).has_value(); }

std::optional<std::int64_t> born_at(const Descriptor& file) {
    struct statx status {};
    // statx may succeed without a birth time, so the returned mask is checked too.
    if (statx(file.number(), "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 || (status.stx_mask & STATX_BTIME) == 0)
        return std::nullopt;
    return std::int64_t{status.stx_btime.tv_sec} * 1'000'000'000 + status.stx_btime.tv_nsec;
}

std::string user_name(uid_t user) {
    const passwd* entry = getpwuid(user);
    return entry != nullptr ? std::string(entry->pw_name) : fmt::format("number {}", user);
}

std::string_view kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return {};
}

}  // namespace kovalt::detail

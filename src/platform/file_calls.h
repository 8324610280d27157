#pragma once

// The system calls that the file code of this folder shares, for that code alone.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "platform/descriptor.h"

namespace kovalt::detail {

/// Throws a FileError: "Unable to <verb> file <path>: <the system's reason>."
[[noreturn]] void fail(std::string_view verb, std::string_view path, int number = errno);

/// 0, or the system's number for the failure.
int write_fully(const Descriptor& file, std::span<const std::byte> bytes);

/// Whether the user `user` is kept from removing or replacing a file of `owner` in a folder of the status `folder` by
/// its sticky bit, by which only the file's owner, the folder's or the superuser may.
bool sticky_bit_keeps(uid_t user, uid_t owner, const struct stat& folder);

/// Throws the RefusedWrite of `doing` ("remove", "rename") the file at `path`, a file of the user `owner` that the
/// sticky bit of its folder `folder` keeps this user from removing.
[[noreturn]] void refuse_sticky_removal(std::string_view doing, std::string_view path, uid_t owner,
                                        std::string_view folder);

constexpr std::uint64_t fnv_basis = 14695981039346656037ULL;

/// 64-bit FNV-1a, continuing from `hash`.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = fnv_basis);

/// A file's place on the disk, while the file lasts. A copy of the file, of its folder or of the whole disk has
/// another one, but the file system gives a place that is free again to the next file it makes: so a copy made once
/// the file is gone, as a folder copied back from a backup or copied anew once the files of an earlier copy are gone,
/// may have it (see born_at).
struct Identity {
    std::uint64_t device = 0, inode = 0;

    static Identity of(const struct stat& status) { return {status.st_dev, status.st_ino}; }
    bool operator==(const Identity&) const = default;
};

/// When the open file was made, in nanoseconds, where its file system keeps that. It never changes, and no copy can
/// have it, so a file that has a former file's identity is known by it for another.
std::optional<std::int64_t> born_at(const Descriptor& file);

/// What stands at the name, not following a link. None for an empty name.
std::optional<struct stat> status_of(const std::string& path);
bool exists(const std::string& path);

/// The name of a user, or their number where the system knows no name.
std::string user_name(uid_t user);

/// What a file of the mode is called where it is not one to read or write: "a named pipe", "a device" or "a socket";
/// empty for a regular file, a folder or a link.
std::string_view kind_of(mode_t mode);

}  // namespace kovalt::detail

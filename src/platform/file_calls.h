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

constexpr std::uint64_t fnv_basis = 14695981039346656037ULL;

/// 64-bit FNV-1a, continuing from `hash`.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = fnv_basis);

/// Makes the folder's entries for the file `path` survive a power failure. A failure is told as one to `doing` the
/// file `named`, or else `path`.
void sync_folder_of(const std::string& path, std::string_view doing = "write", std::string_view named = {});

/// A file's place on the disk. A copy of the file, of its folder or of the whole disk has another one.
struct Identity {
    std::uint64_t device = 0, inode = 0;

    static Identity of(const struct stat& status) { return {status.st_dev, status.st_ino}; }
    bool operator==(const Identity&) const = default;
};

/// What stands at the name, not following a link. None for an empty name.
std::optional<struct stat> status_of(const std::string& path);
bool exists(const std::string& path);

/// The name of a user, or their number where the system knows no name.
std::string user_name(uid_t user);

/// Where a write at `path` lands: the file that a link at the name leads to, through every link on the way, in its
/// folder as the disk spells it; or the absolute name itself where no file stands at the end of the links. Whoever may
/// write a folder may put a link there that leads to another user's file, so in a folder that others may write a link
/// is followed only where its owner is this user, the superuser or the folder's owner, as the system's rule for sticky
/// folders has it; at any other link, the name itself, and the link's owner. None where no folder is known.
struct WriteTarget {
    std::string path;
    std::optional<uid_t> others_link;
};
std::optional<WriteTarget> write_target(const std::string& path);

}  // namespace kovalt::detail

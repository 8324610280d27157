#include "platform/file_calls.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/error.h"

namespace kovalt::detail {

void fail(std::string_view verb, std::string_view path, int number) {
    const std::string reason = number == ENOSPC ? "The disk is full" : std::generic_category().message(number);
    throw FileError(fmt::format("Unable to {} file {}: {}.", verb, path, reason));
}

int write_fully(const Descriptor& file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.number(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return errno;
        if (written > 0) bytes = bytes.subspan(written);
    }
    return 0;
}

bool sticky_bit_keeps(uid_t user, uid_t owner, const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && user != 0 && user != owner && user != folder.st_uid;
}

std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

void sync_folder_of(const std::string& path, std::string_view doing, std::string_view named) {
    const Descriptor folder(
        open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open() || fsync(folder.number()) != 0) fail(doing, named.empty() ? path : named);
}

std::optional<struct stat> status_of(const std::string& path) {
    struct stat status {};
    if (path.empty() || lstat(path.c_str(), &status) != 0) return std::nullopt;
    return status;
}

bool exists(const std::string& path) { return status_of(path).has_value(); }

std::string user_name(uid_t user) {
    const passwd* entry = getpwuid(user);
    return entry != nullptr ? std::string(entry->pw_name) : fmt::format("number {}", user);
}

std::optional<WriteTarget> write_target(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code failure;
    WriteTarget target{fs::absolute(path, failure)};
    if (failure) return std::nullopt;
    fs::path name = target.path;
    for (int links = 0; links < 40; ++links) {
        const std::optional<struct stat> link = status_of(name);
        if (!link) return target;  // a new file, or a link to none, which the write replaces
        if (!S_ISLNK(link->st_mode)) break;
        struct stat folder {};
        if (stat(name.parent_path().c_str(), &folder) == 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
            link->st_uid != geteuid() && link->st_uid != 0 && link->st_uid != folder.st_uid) {
            target.others_link = link->st_uid;
            return target;
        }
        const fs::path aim = fs::read_symlink(name, failure);
        if (failure) break;
        name = aim.is_absolute() ? aim : name.parent_path() / aim;
    }
    if (fs::path spelt = fs::canonical(path, failure); !failure) target.path = spelt;
    return target;
}

}  // namespace kovalt::detail

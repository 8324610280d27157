#include "platform/file_calls.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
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

void sync_folder_of(const std::string& path) {
    const Descriptor folder(
        open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open() || fsync(folder.number()) != 0) fail("write", path);
}

std::optional<struct stat> status_of(const std::string& path) {
    struct stat status {};
    if (path.empty() || lstat(path.c_str(), &status) != 0) return std::nullopt;
    return status;
}

bool exists(const std::string& path) { return status_of(path).has_value(); }

}  // namespace kovalt::detail

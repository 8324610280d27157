#include "platform/place.h"

#include <cerrno>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "platform/file_calls.h"
#include "platform/staging_names.h"

namespace kovalt {
namespace {

namespace fs = std::filesystem;

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

Place::Place(Descriptor folder, std::string folder_path, std::string name, std::string named)
    : Place(std::make_shared<const Descriptor>(std::move(folder)), std::move(folder_path), std::move(name),
            std::move(named)) {}

Place::Place(std::shared_ptr<const Descriptor> folder, std::string folder_path, std::string name, std::string named)
    : folder_(std::move(folder)),
      folder_path_(std::move(folder_path)),
      name_(std::move(name)),
      named_(std::move(named)) {}

std::string Place::path() const { return (fs::path(folder_path_) / name_).string(); }

Place Place::beside(std::string name, std::string named) const {
    Place other = *this;
    other.name_ = std::move(name);
    other.named_ = std::move(named);
    return other;
}

Place Place::respelt(std::string name) const {
    Place other = *this;
    other.name_ = std::move(name);
    return other;
}

std::optional<struct stat> Place::status() const {
    struct stat status {};
    if (!is_open() || name_.empty() || fstatat(at(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

Descriptor Place::open(int flags, mode_t mode) const {
    if (!is_open()) {
        errno = EBADF;
        return Descriptor();
    }
    return Descriptor(openat(at(), name_.c_str(), flags | O_CLOEXEC, mode));
}

bool Place::remove() const { return is_open() && unlinkat(at(), name_.c_str(), 0) == 0; }

bool Place::names(int file) const {
    struct stat held {};
    const std::optional<struct stat> named = status();
    return named && fstat(file, &held) == 0 && same_file(held, *named);
}

bool Place::remove_if_names(int file) const {
    struct stat held {};
    if (!is_open() || fstat(file, &held) != 0) return false;
    const std::optional<struct stat> named = status();
    if (!named) return false;
    if (!same_file(held, *named)) {
        errno = EEXIST;
        return false;
    }
    // Moved aside, the name is out of reach of anyone else's swap: what was moved is the file, or it goes back.
    for (int tries = 0;; ++tries) {
        const std::string aside = fs::path(detail::fresh_name_beside(path())).filename();
        if (renameat2(at(), name_.c_str(), at(), aside.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST && tries < 8) continue;
            // A file system that renames nothing so, hidden names that others keep taking, or a name that went
            // meanwhile: removed as it stands, where it still names the file.
            if (errno == ENOENT || !names(file)) return false;
            return remove();
        }
        const Place moved = beside(aside);
        if (moved.names(file)) return moved.remove();
        const int number = EEXIST;
        renameat2(at(), aside.c_str(), at(), name_.c_str(), RENAME_NOREPLACE);
        errno = number;
        return false;
    }
}

Descriptor Place::folder_to_read() const {
    if (!is_open()) {
        errno = EBADF;
        return Descriptor();
    }
    return Descriptor(openat(at(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

namespace detail {

Place place_at(const std::string& path) {
    const fs::path whole = path;
    const std::string folder = whole.parent_path().empty() ? std::string(".") : whole.parent_path().string();
    return Place(Descriptor(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), folder, whole.filename().string());
}

namespace {

// The current folder as place_in_current_folder last opened it, while it is still the current folder, and its path.
std::mutex current_mutex;
Place current_folder_place;
Identity current_identity;

}  // namespace

Place place_in_current_folder(const std::string& path) {
    // The folder open here is the current one where "." is that folder, whose open handle keeps its number from any
    // other; and it is the one at the path where that names the current folder still, as the system tells it.
    struct stat here {};
    const bool known = stat(".", &here) == 0;
    // The path is absolute and plain, as absolute_path makes it, and split by its last "/" alone, as often as loads go.
    const std::size_t start = path.rfind('/') + 1;
    const std::string_view folder = std::string_view(path).substr(0, start > 1 ? start - 1 : start);
    {
        const std::lock_guard lock(current_mutex);
        if (known && current_folder_place.is_open() && current_identity == Identity::of(here) &&
            current_folder_place.folder_path() == folder)
            return current_folder_place.beside(path.substr(start));
        current_folder_place = Place();
    }
    Place opened = place_at(path);
    struct stat status {};
    if (known && opened.is_open() && fstat(opened.at(), &status) == 0 && Identity::of(status) == Identity::of(here)) {
        const std::lock_guard lock(current_mutex);
        current_folder_place = opened;
        current_identity = Identity::of(here);
    }
    return opened;
}

void forget_current_folder() {
    const std::lock_guard lock(current_mutex);
    current_folder_place = Place();
}

}  // namespace detail
}  // namespace kovalt

#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/file_calls.h"
#include "platform/link_rule.h"
#include "platform/place.h"

namespace kovalt {
namespace {

namespace fs = std::filesystem;

/// Where the last component begins.
std::size_t name_start(std::string_view path) { return path.find_last_of(path_separators) + 1; }

std::string with_slashes(std::string_view path) {
    std::string result(path);
    std::ranges::replace(result, '\\', '/');
    return result;
}

/// A mount, as this system knows it: by a number that no later mount takes while the system runs, where the kernel
/// tells one (Linux 6.8 on), else by one that a later mount may take again; and by its device.
struct Mount {
    std::uint64_t id = 0, device = 0;

    bool operator==(const Mount&) const = default;
};

/// What a look found at a name, not following a link there: the mount that holds it, and whether it is the root of
/// one, whose name its parent's mount holds.
struct Entry {
    Mount mount;
    bool mount_root = false;
    /// The type bits of its mode.
    mode_t type = 0;
};

// Not yet in every system's headers.
constexpr unsigned statx_mount_id_unique = 0x4000;

/// A folder to look in: one that a look opened, at its handle, or else one whose path each call looks up.
struct Folder {
    int at = AT_FDCWD;
    /// Where `at` is AT_FDCWD.
    fs::path path;

    /// What a call at `at` is given for the name in this folder.
    std::string name(const std::string& name) const { return at == AT_FDCWD ? (path / name).string() : name; }
};

Folder folder_of_path(const fs::path& path) { return {AT_FDCWD, path.parent_path()}; }

/// One call, as a plain lstat is.
std::optional<Entry> entry_at(int at, const char* name) {
    struct statx status {};
    if (statx(at, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | statx_mount_id_unique, &status) != 0)
        return std::nullopt;
    const Mount mount{status.stx_mnt_id, makedev(status.stx_dev_major, status.stx_dev_minor)};
    return Entry{mount, (status.stx_attributes & status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0,
                 static_cast<mode_t>(status.stx_mode & S_IFMT)};
}

std::optional<Entry> entry_at(const Folder& folder, const std::string& name) {
    return entry_at(folder.at, folder.name(name).c_str());
}

/// `read`, where given, tells whether the folder could be listed.
std::vector<fs::directory_entry> entries_of(const fs::path& folder, bool* read = nullptr) {
    std::vector<fs::directory_entry> entries;
    std::error_code failure;
    fs::directory_iterator it(folder.empty() ? "." : folder, failure);
    if (read != nullptr) *read = !failure;
    for (fs::directory_iterator end; it != end; it.increment(failure)) entries.push_back(*it);
    return entries;
}

/// The names that the folder lists. `read`, where given, tells whether it could be listed.
std::vector<std::string> listed_in(const Folder& folder, bool* read = nullptr) {
    std::vector<std::string> names;
    if (folder.at == AT_FDCWD) {
        for (const auto& entry : entries_of(folder.path, read)) names.push_back(entry.path().filename());
        return names;
    }
    const int listing = openat(folder.at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (read != nullptr) *read = entries != nullptr;
    if (entries == nullptr) {
        if (listing >= 0) close(listing);
        return names;
    }
    while (const dirent* entry = readdir(entries)) {
        if (std::string_view name = entry->d_name; name != "." && name != "..") names.emplace_back(name);
    }
    closedir(entries);
    return names;
}

/// Of several entries that differ only in case, the one that agrees longest with the name wins: so "NET.##h" and
/// "NET.##d" both find the pair NET.##H, NET.##D even when a dataset "net" lies beside it.
std::string entry_ignoring_case(const Folder& folder, const std::string& name) {
    const std::string key = fold_case(name);
    std::vector<std::string> matches;
    for (std::string& other : listed_in(folder)) {
        if (fold_case(other) == key) matches.push_back(std::move(other));
    }
    if (matches.empty()) return name;
    std::ranges::sort(matches);
    return *std::ranges::max_element(
        matches, {}, [&](const std::string& other) { return std::ranges::mismatch(name, other).in1 - name.begin(); });
}

/// The name with the case of each letter a to z turned round.
std::string in_other_letters(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

/// What a look at one name tells of whether its folder ignores letter case.
enum class LetterCase {
    /// Its folder tells the spellings apart, as does every folder of its mount.
    kept,
    /// Its folder ignores case, as does every folder of its mount.
    ignored,
    /// Nothing: the name has no letters a to z, or a look failed.
    unknown,
    /// The look found a name that its folder lists in no spelling. A drive that ignores case, as exFAT through FUSE,
    /// keeps a cache of names in which, for a moment, a name removed or moved under another spelling still answers for
    /// the file it named: so for this look the name stands only where the folder lists it, as on such a drive.
    unlisted,
};

/// What the folder tells of letter case, as it holds the entry `name`, which a look found so spelt: it tells the
/// spellings apart where it lists the name as spelt and the name in other letters finds nothing, or where it lists
/// both, and ignores case where the name in other letters is found and it lists one spelling only. A look that the
/// listing does not bear out answers nothing for the mount: the name, or the name in other letters, may be in a drive's
/// cache of names only, and a mount's answer lasts for the whole run. Whoever may write the folder may change it
/// meanwhile, but a folder taken to ignore case only costs a listing at each look-up: the listing still gives a name
/// that it holds as spelt that spelling.
LetterCase letter_case_in(const Folder& folder, const std::string& name) {
    const std::string other = in_other_letters(name);
    if (other == name) return LetterCase::unknown;
    errno = 0;
    const bool other_found = entry_at(folder, other).has_value();
    if (!other_found && errno != ENOENT) return LetterCase::unknown;
    const std::string key = fold_case(name);
    bool read = false, listed = false, other_listed = false, matched = false;
    for (const std::string& listed_name : listed_in(folder, &read)) {
        listed |= listed_name == name;
        other_listed |= listed_name == other;
        matched |= fold_case(listed_name) == key;
    }
    // A folder that may be searched but not listed is judged by the looks alone.
    if (!read) return other_found ? LetterCase::unknown : LetterCase::kept;
    if (!matched) return LetterCase::unlisted;
    if (!other_found) return listed ? LetterCase::kept : LetterCase::unlisted;
    return listed && other_listed ? LetterCase::kept : LetterCase::ignored;
}

/// Whether the folder of an entry that a look found as spelt ignores letter case, and so may list the entry otherwise.
/// A drive that ignores case, as exFAT mounted through FUSE, may keep each spelling as a file of its own, which goes on
/// showing what it held when that spelling was last opened, and locks taken under one spelling hold nobody who uses
/// another; so a look-up there takes the spelling that the folder lists. Each mount answers once for all its folders,
/// by a look at one name in other letters, so that a look-up elsewhere costs no call more. A mount's root is spelt by
/// its parent's mount, and stays as typed.
/// `ask` is the look (letter_case_in) for a mount that has not answered yet; a name that its folder lists in no
/// spelling is taken, for that look, as in a folder that ignores case, so that only the listing makes it stand.
template <class Ask>
bool mount_ignores_case(const Entry& entry, const Ask& ask) {
    if (entry.mount_root) return false;
    static std::mutex mutex;
    static std::vector<std::pair<Mount, bool>> known;
    {
        const std::lock_guard lock(mutex);
        const auto found = std::ranges::find(known, entry.mount, &std::pair<Mount, bool>::first);
        if (found != known.end()) return found->second;
    }
    const LetterCase answer = ask();
    if (answer == LetterCase::kept || answer == LetterCase::ignored) {
        const std::lock_guard lock(mutex);
        known.emplace_back(entry.mount, answer == LetterCase::ignored);
    }
    return answer == LetterCase::ignored || answer == LetterCase::unlisted;
}
bool folder_ignores_case(const Folder& folder, const std::string& name, const Entry& entry) {
    return mount_ignores_case(entry, [&] { return letter_case_in(folder, name); });
}

/// What a look finds at the name as spelt, where its folder lists it so.
std::optional<Entry> listed_entry(const Folder& folder, const std::string& name) {
    std::optional<Entry> entry = entry_at(folder, name);
    if (entry && folder_ignores_case(folder, name, *entry)) entry.reset();
    return entry;
}
bool spelt_as_listed(const Folder& folder, const std::string& name) { return listed_entry(folder, name).has_value(); }
std::optional<Entry> listed_entry(const std::string& path) {
    // The look in the path's folder is given the path itself; the folder is named only for a mount's first answer.
    std::optional<Entry> entry = entry_at(AT_FDCWD, path.c_str());
    const auto ask = [&path] {
        const fs::path spelt(path);
        return letter_case_in(folder_of_path(spelt), spelt.filename());
    };
    if (entry && mount_ignores_case(*entry, ask)) entry.reset();
    return entry;
}
bool spelt_as_listed(const std::string& path) { return listed_entry(path).has_value(); }

/// resolve_path for a path that its folder does not list as spelt: each part in the spelling that its folder lists.
std::string resolve_unlisted(std::string_view path) {
    fs::path resolved;
    for (const fs::path& component : fs::path(with_slashes(path))) {
        const fs::path spelt = resolved / component;
        // The whole path as given is not looked at again.
        resolved = spelt.native() != path && spelt_as_listed(spelt)
                       ? spelt
                       : resolved / entry_ignoring_case({AT_FDCWD, resolved}, component);
    }
    return resolved;
}

fs::file_type type_of(mode_t type) {
    switch (type) {
        case S_IFREG: return fs::file_type::regular;
        case S_IFDIR: return fs::file_type::directory;
        case S_IFLNK: return fs::file_type::symlink;
        case S_IFBLK: return fs::file_type::block;
        case S_IFCHR: return fs::file_type::character;
        case S_IFIFO: return fs::file_type::fifo;
        case S_IFSOCK: return fs::file_type::socket;
        default: return fs::file_type::unknown;
    }
}

/// Whether the folder lists the name in some spelling, where it ignores case; else whether a look finds it.
bool stands_in(const Folder& folder, const std::string& name) {
    const std::optional<Entry> entry = entry_at(folder, name);
    if (!entry || !folder_ignores_case(folder, name, *entry)) return entry.has_value();
    const std::string key = fold_case(name);
    return std::ranges::any_of(listed_in(folder), [&key](const std::string& other) { return fold_case(other) == key; });
}

/// The name as its folder lists it, where it ignores case and lists it in other letters; else as given.
std::string spelling_listed_in(const Folder& folder, const std::string& name) {
    const std::optional<Entry> entry = entry_at(folder, name);
    if (!entry || !folder_ignores_case(folder, name, *entry)) return name;
    return entry_ignoring_case(folder, name);
}

/// What stands at the path, following links, where stands_on_drive finds it.
fs::file_status status_of(std::string_view path) {
    // A name that its folder lists as spelt stands on the drive, and is what the look found there unless a link.
    const std::string given(path);
    std::optional<Entry> entry = listed_entry(given);
    const std::string resolved = entry ? given : resolve_unlisted(given);
    if (!entry && resolved != given) entry = listed_entry(resolved);
    std::error_code ignored;
    if (entry) return entry->type != S_IFLNK ? fs::file_status(type_of(entry->type)) : fs::status(resolved, ignored);
    if (!stands_on_drive(resolved)) return fs::file_status(fs::file_type::not_found);
    return fs::status(resolved, ignored);
}

std::vector<std::string> names_in(std::string_view folder, bool (*wanted)(fs::file_status)) {
    std::vector<std::string> names;
    for (const auto& entry : entries_of(resolve_path(folder))) {
        std::error_code ignored;
        if (wanted(entry.status(ignored))) names.push_back(entry.path().filename());
    }
    std::ranges::sort(names, {}, [](const std::string& name) { return std::pair(fold_case(name), name); });
    return names;
}

bool is_file(fs::file_status status) { return fs::exists(status) && !fs::is_directory(status); }
bool is_folder(fs::file_status status) { return fs::is_directory(status); }

}  // namespace

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (name_start(folder) != folder.size()) path += '/';
    return path += name;
}

std::string file_name_of(std::string_view path) { return std::string(path.substr(name_start(path))); }

std::string folder_of(std::string_view path) {
    const std::size_t start = name_start(path);
    return std::string(path.substr(0, start > 1 ? start - 1 : start));
}

std::string extension_of(std::string_view path) {
    const std::size_t stop = path.rfind('.');
    return stop == std::string_view::npos || stop < name_start(path) ? std::string() : std::string(path.substr(stop));
}

std::string without_extension(std::string_view path) {
    return std::string(path.substr(0, path.size() - extension_of(path).size()));
}

std::string absolute_path(std::string_view path) {
    // A name in the current folder, as most are, is only joined to it.
    if (!path.empty() && path.find_first_of(path_separators) == std::string_view::npos && path != "." && path != "..")
        return join_path(current_folder(), path);
    std::string result = (fs::path(current_folder()) / with_slashes(path)).lexically_normal();
    if (result.size() > 1 && result.ends_with('/')) result.pop_back();
    return result;
}

std::string resolve_path(std::string_view path) {
    if (std::string given(path); spelt_as_listed(given)) return given;
    return resolve_unlisted(path);
}

bool stands_on_drive(std::string_view path) {
    const fs::path spelt(path);
    return stands_in(folder_of_path(spelt), spelt.filename());
}

Place listed_spelling(const Place& place) {
    if (!place.is_open()) return place;
    const std::string listed = spelling_listed_in({place.at(), {}}, place.name());
    return listed == place.name() ? place : place.respelt(listed);
}

bool stands_on_drive(const Place& place) { return place.is_open() && stands_in({place.at(), {}}, place.name()); }

Place as_listed(const Place& place) {
    if (!place.is_open()) return place;
    const Folder folder{place.at(), {}};
    return spelt_as_listed(folder, place.name()) ? place : place.respelt(entry_ignoring_case(folder, place.name()));
}

std::optional<Place> file_listed_at(const Place& place, bool* is_link) {
    if (!place.is_open()) return std::nullopt;
    // As status_of looks by path: the name as spelt, else as the folder lists it ignoring case.
    const Folder folder{place.at(), {}};
    std::string name = place.name();
    std::optional<Entry> entry = listed_entry(folder, name);
    if (!entry) {
        name = entry_ignoring_case(folder, name);
        if (name != place.name()) entry = listed_entry(folder, name);
        if (!entry && !stands_in(folder, name)) return std::nullopt;
    }
    struct stat status {};
    if (!entry && fstatat(place.at(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        entry = Entry{.type = static_cast<mode_t>(status.st_mode & S_IFMT)};
    if (!entry || entry->type == S_IFDIR) return std::nullopt;
    if (is_link != nullptr) *is_link = entry->type == S_IFLNK;
    if (entry->type == S_IFLNK && (fstatat(place.at(), name.c_str(), &status, 0) != 0 || S_ISDIR(status.st_mode)))
        return std::nullopt;
    return name == place.name() ? place : place.respelt(name);
}

bool same_file(const Place& one, const Place& other) {
    if (!stands_on_drive(one) || !stands_on_drive(other)) return false;
    const std::optional<struct stat> first = one.status(), second = other.status();
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

bool file_exists(std::string_view path) { return is_file(status_of(path)); }
bool folder_exists(std::string_view path) { return is_folder(status_of(path)); }

bool same_file(std::string_view a, std::string_view b) {
    const std::string first = resolve_path(a), second = resolve_path(b);
    if (!stands_on_drive(first) || !stands_on_drive(second)) return false;
    std::error_code ignored;
    return fs::equivalent(first, second, ignored);
}

std::vector<std::string> files_in(std::string_view folder) { return names_in(folder, is_file); }
std::vector<std::string> folders_in(std::string_view folder) { return names_in(folder, is_folder); }

bool create_folders(std::string_view path) {
    if (path.empty()) return false;
    try {
        detail::make_folders_at(resolve_path(path));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

std::string current_folder() {
    // Asked for at each load of a name in the current folder: a path as long as most fits here.
    std::array<char, 1024> here{};
    if (getcwd(here.data(), here.size()) != nullptr) return here.data();
    std::error_code ignored;
    return fs::current_path(ignored);
}

std::string current_folder_in_words() {
    if (std::string here = current_folder(); !here.empty()) return here;
    // The system still knows the removed folder by the name that it had, marked as deleted.
    std::error_code failed;
    std::string former = fs::read_symlink("/proc/self/cwd", failed);
    constexpr std::string_view removed = " (deleted)";
    if (failed || !former.starts_with('/')) return {};
    if (former.ends_with(removed)) former.resize(former.size() - removed.size());
    return former;
}

void enter_folder(std::string_view path) {
    const bool gone = !path.empty() && !path.starts_with('/') && current_folder().empty();
    const std::string resolved =
        resolve_path(gone ? (fs::path(current_folder_in_words()) / with_slashes(path)).lexically_normal().string()
                          : std::string(path));
    if (resolved.empty()) detail::fail("enter", path, ENOENT);
    // The folder that the walk reached, whatever its name leads to since.
    const Descriptor folder = detail::folder_at(resolved, "enter");
    detail::forget_current_folder();
    if (fchdir(folder.number()) != 0) detail::fail("enter", resolved);
}

bool ChangeDirIfExists(std::string_view path) {
    try {
        enter_folder(path);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace kovalt

#include "platform/link_rule.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "platform/error.h"

namespace kovalt {
void (*look_and_open_seam)(const std::string& path) = nullptr;
void (*walked_seam)(const std::string& path) = nullptr;
}  // namespace kovalt

namespace kovalt::detail {

namespace {

namespace fs = std::filesystem;

bool others_may_write(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

/// The first `parts` names of `path`, as it spells them.
std::string first_parts(const fs::path& path, std::size_t parts) {
    fs::path prefix;
    for (auto part = path.begin(); part != path.end() && parts > 0; ++part, --parts) prefix /= *part;
    return prefix;
}

std::string refusal_subject(const WriteTarget& target, const std::string& path) {
    return fs::path(target.link) == fs::path(path) ? std::string("it") : target.link;
}

/// What a refusal to `doing` (save, rename, move, remove, read; enter, create a folder) says is not done through
/// another user's link.
std::string_view done_through(std::string_view doing) {
    if (doing == "rename" || doing == "move") return "moved";
    if (doing == "remove") return "removed";
    if (doing == "read") return "read";
    if (doing == "enter") return "entered";
    if (doing == "create") return "created";
    return "written";
}

[[noreturn]] void refuse_kind(std::string_view kind, uid_t owner, const std::string& path) {
    throw RefusedWrite(fmt::format(
        "Unable to save {}: it is {} of user {}, not a file, and nothing is written into it. Use another name, or "
        "have it removed first.",
        path, kind, user_name(owner)));
}

[[noreturn]] void refuse_links(const struct stat& file, const std::string& path) {
    throw RefusedWrite(fmt::format(
        "Unable to save {}: it is a file of user {} with {} links in a folder that others may write, where a second "
        "link may lead to a file elsewhere, and nothing is added to it. Use another name, or have the other links "
        "removed first.",
        path, user_name(file.st_uid), file.st_nlink));
}

/// What stands at `name` in the folder open as `folder`, open itself as a handle (O_PATH) and not followed where it is
/// a link, so that what is looked at is what is then judged, read and walked into.
Descriptor handle_at(int folder, const char* name, int flags = 0) {
    return Descriptor(openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC | flags));
}

/// Whether what is left of a path names no further name: only "." and the empty name after a closing separator.
bool names_nothing_more(const std::vector<std::string>& left) {
    return std::ranges::all_of(left, [](const std::string& name) { return name.empty() || name == "."; });
}

/// write_target's walk to the target, and the folder where the walk found the target's name and what stands there,
/// both open (O_PATH) as the walk reached them; not open where the walk knows none, or nothing stands at the name.
struct Walk {
    WriteTarget target;
    Descriptor folder, end;
};

std::optional<Walk> walk_from_root(const std::string& path);

/// The walk from the root, or else from the current folder, which was looked at as this walk looks when it was
/// entered (enter_folder), so that the folders on its way are not walked again. A walk from the current folder that
/// would leave it, by a ".." there or by ending at the current folder itself, whose own folder it has not opened,
/// walks from the root instead, where every folder above is judged again.
std::optional<Walk> walk_from(const std::string& path, bool from_root) {
    std::error_code failure;
    const fs::path current = from_root ? fs::path() : fs::current_path(failure);
    const fs::path given = from_root ? fs::absolute(path, failure) : current / path;
    if (failure) return std::nullopt;
    Walk walk{.target = WriteTarget{given}, .folder = Descriptor(), .end = Descriptor()};
    WriteTarget& target = walk.target;
    // The names still to walk, the next one last, as the system walks them, so that every link on the way is judged
    // in the folder where it stands before it is followed. Each name is looked at in the folder before it, as the walk
    // opened that one, so that what another user renames or puts in place of a folder once the walk has passed it
    // changes nothing; the folders walked into stay open, so that ".." goes back to the folder that led here.
    std::vector<std::string> left;
    for (const fs::path& part : from_root ? given.relative_path() : fs::path(path)) left.insert(left.begin(), part);
    const fs::path spelt = path;
    const std::size_t given_parts = std::distance(spelt.begin(), spelt.end());
    fs::path reached = from_root ? given.root_path() : current, last_link;
    std::vector<Descriptor> folders;
    folders.push_back(handle_at(AT_FDCWD, from_root ? "/" : ".", O_DIRECTORY));
    Descriptor last_link_folder;
    int links = 0;
    while (!left.empty() && folders.back().is_open()) {
        const std::string name = std::move(left.back());
        left.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!from_root && folders.size() == 1) return walk_from_root(path);
            if (folders.size() > 1) folders.pop_back();
            reached = reached.parent_path();
            continue;
        }
        const int at = folders.back().number();
        const fs::path next = reached / name;
        Descriptor here = handle_at(at, name.c_str());
        struct stat status {};
        if (!here.is_open() || fstat(here.number(), &status) != 0) {
            // A new file, or a link to none, which the write replaces; or a folder that is not there, which it fails
            // to find.
            if (left.empty() && last_link.empty()) {
                target.path = next;
                walk.folder = std::move(folders.back());
            }
            if (left.empty() && !last_link.empty()) {
                target.path = last_link;
                target.creates_through = next;
                target.creates_at = Place(std::move(folders.back()), reached, name);
                walk.folder = std::move(last_link_folder);
            }
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            reached = next;
            if (left.empty() || (S_ISDIR(status.st_mode) && names_nothing_more(left))) {
                target.path = reached;
                target.status = status;
                walk.folder = std::move(folders.back());
                walk.end = std::move(here);
                break;
            }
            folders.push_back(std::move(here));
            continue;
        }
        struct stat folder {};
        if (fstat(at, &folder) == 0 && others_may_write(folder) && status.st_uid != geteuid() && status.st_uid != 0) {
            target.others_link = status.st_uid;
            target.link = links == 0 ? first_parts(spelt, given_parts - left.size()) : next.string();
            return walk;
        }
        // The link read is the one judged, whatever stands at its name meanwhile.
        std::string aim(PATH_MAX, '\0');
        const ssize_t length = readlinkat(here.number(), "", aim.data(), aim.size());
        if (length < 0 || ++links > 40) break;
        aim.resize(static_cast<std::size_t>(length));
        if (left.empty() && last_link.empty()) {
            last_link = next;
            last_link_folder = Descriptor(fcntl(at, F_DUPFD_CLOEXEC, 0));
        }
        const fs::path leads_to = aim;
        if (leads_to.is_absolute()) {
            reached = leads_to.root_path();
            folders.clear();
            folders.push_back(handle_at(AT_FDCWD, "/", O_DIRECTORY));
            from_root = true;
        }
        const fs::path relative = leads_to.relative_path();
        const std::vector<std::string> parts(relative.begin(), relative.end());
        left.insert(left.end(), parts.rbegin(), parts.rend());
    }
    // A path that ends in "..", or the root itself, ends at the folder where the walk stands.
    struct stat status {};
    const bool at_folder = left.empty() && !target.status && !walk.folder.is_open() && target.creates_through.empty() &&
                           folders.back().is_open();
    // The walk from the current folder has not opened the folder that holds it.
    if (at_folder && !from_root && folders.size() == 1) return walk_from_root(path);
    if (at_folder && fstat(folders.back().number(), &status) == 0 && S_ISDIR(status.st_mode)) {
        target.path = reached;
        target.status = status;
        walk.end = Descriptor(fcntl(folders.back().number(), F_DUPFD_CLOEXEC, 0));
        walk.folder =
            Descriptor(fcntl(folders[folders.size() > 1 ? folders.size() - 2 : 0].number(), F_DUPFD_CLOEXEC, 0));
    }
    // The folder is known by the handle that the walk opened alone: what stands at its path may be another since.
    struct stat folder {};
    if (walk.folder.is_open() && fstat(walk.folder.number(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
        target.folder = Identity::of(folder);
        target.shared_folder = others_may_write(folder);
    }
    if (walked_seam != nullptr) walked_seam(path);
    return walk;
}

std::optional<Walk> walk_from_root(const std::string& path) { return walk_from(path, true); }

/// write_target's walk: a name relative to the current folder is walked from there.
std::optional<Walk> walk_to(const std::string& path) { return walk_from(path, path.empty() || path[0] == '/'); }

/// The walk's target, holding the folder that the walk opened.
WriteTarget target_of(Walk& walk) {
    if (walk.target.folder) walk.target.folder_handle = std::make_shared<const Descriptor>(std::move(walk.folder));
    return std::move(walk.target);
}

}  // namespace

std::optional<WriteTarget> write_target(const std::string& path) {
    std::optional<Walk> walk = walk_to(path);
    if (!walk) return std::nullopt;
    return target_of(*walk);
}

Descriptor folder_at(const std::string& path, std::string_view doing) {
    std::optional<Walk> walk = walk_to(path);
    refuse_unwritable(walk ? std::optional(walk->target) : std::nullopt, doing, path);
    if (!walk->target.status || !walk->end.is_open()) fail(doing, path, ENOENT);
    if (!S_ISDIR(walk->target.status->st_mode)) fail(doing, path, ENOTDIR);
    return std::move(walk->end);
}

Descriptor make_folders_at(const std::string& path) {
    // A folder made is looked at again as any other: whoever may write the folder where it stands may put something
    // else at its name meanwhile.
    for (int makes = 0;; ++makes) {
        std::optional<Walk> walk = walk_to(path);
        refuse_unwritable(walk ? std::optional(walk->target) : std::nullopt, "create", path);
        const WriteTarget& target = walk->target;
        if (target.status || makes == 3) return folder_at(path, "create");
        if (!walk->folder.is_open()) {
            // A folder on the way is missing: that one is made first, and then this one in it.
            const fs::path parent = fs::path(path).parent_path();
            if (parent.empty() || parent == fs::path(path) || !target.creates_through.empty())
                fail("create", path, ENOENT);
            make_folders_at(parent.string());
            continue;
        }
        if (!target.creates_through.empty()) fail("create", path, EEXIST);
        const std::string name = fs::path(target.path).filename();
        if (mkdirat(walk->folder.number(), name.c_str(), 0777) != 0 && errno != EEXIST) fail("create", path);
    }
}

std::optional<WriteTarget> name_target(const std::string& path) {
    const fs::path name = path, folder = name.parent_path();
    std::optional<Walk> walk = walk_to(folder.empty() ? std::string(".") : folder.string());
    if (!walk) return std::nullopt;
    const WriteTarget& reached = walk->target;
    if (reached.others_link) return target_of(*walk);
    // The name is looked at in the folder that the walk opened, and only there.
    WriteTarget at_name{(fs::path(reached.path) / name.filename()).string()};
    if (reached.status && S_ISDIR(reached.status->st_mode) && walk->end.is_open()) {
        at_name.folder = Identity::of(*reached.status);
        at_name.shared_folder = others_may_write(*reached.status);
        at_name.folder_handle = std::make_shared<const Descriptor>(std::move(walk->end));
        struct stat status {};
        if (fstatat(at_name.folder_handle->number(), name.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            at_name.status = status;
    }
    return at_name;
}

void refuse_unwritable(const std::optional<WriteTarget>& target, std::string_view doing, const std::string& path) {
    if (!target) fail(doing == "save" ? "create" : doing, path);
    if (target->others_link)
        throw RefusedWrite(fmt::format(
            "Unable to {} {}: {} is a link that user {} made in a folder that others may write, and nothing is "
            "{} through another user's link there. Use another name, or have the link removed first.",
            doing, path, refusal_subject(*target, path), user_name(*target->others_link), done_through(doing)));
    if (doing != "save" || !target->status) return;
    if (S_ISDIR(target->status->st_mode)) fail("create", path, EISDIR);
    if (const std::string_view kind = kind_of(target->status->st_mode); !kind.empty())
        refuse_kind(kind, target->status->st_uid, path);
}

Place place_of(const WriteTarget& target, std::string named) {
    if (!target.folder_handle) errno = ENOENT;
    const fs::path path = target.path;
    return Place(target.folder_handle, path.parent_path(), path.filename(), std::move(named));
}

Descriptor open_to_write_in_place(const std::string& path, int flags) {
    // A name that changes between the look and the open is looked at again; where it keeps changing, the open fails.
    for (int looks = 0;; ++looks) {
        const std::optional<WriteTarget> target = write_target(path);
        refuse_unwritable(target, "save", path);
        if (look_and_open_seam != nullptr) look_and_open_seam(path);
        // Through a link to none, the file is made where the walk found that the link leads, and only there.
        const int creates = target->status ? 0 : O_CREAT | O_EXCL;
        const Place place = target->creates_through.empty() ? place_of(*target) : target->creates_at;
        Descriptor file = place.open(O_WRONLY | O_NOFOLLOW | O_NONBLOCK | creates | flags, 0666);
        struct stat opened {};
        if (file.is_open() && fstat(file.number(), &opened) != 0) fail("open", path);
        const bool same = file.is_open() && (!target->status || Identity::of(opened) == Identity::of(*target->status));
        if (same) {
            if (const std::string_view kind = kind_of(opened.st_mode); !kind.empty())
                refuse_kind(kind, opened.st_uid, path);
            if (target->shared_folder && opened.st_nlink > 1) refuse_links(opened, path);
            fcntl(file.number(), F_SETFL, fcntl(file.number(), F_GETFL) & ~O_NONBLOCK);
            return file;
        }
        const int number = file.is_open() ? ESTALE : errno;
        const bool changed = number == ESTALE || number == EEXIST || number == ELOOP || number == ENOENT ||
                             number == ENXIO || number == EWOULDBLOCK;
        if (!changed || looks == 3) fail("open", path, number);
    }
}

}  // namespace kovalt::detail

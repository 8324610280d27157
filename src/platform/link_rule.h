#pragma once

// The writers' link rule: where a write, a removal or a move at a path lands, walked part by part at handles, and what
// it refuses in a folder that others may write. For the file code of this folder alone.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "platform/descriptor.h"
#include "platform/file_calls.h"
#include "platform/place.h"

namespace kovalt::detail {

/// Where a write at `path` lands: the file that the path leads to, through every link on the way, in its folder as
/// the disk spells it; or, where nothing stands at the end of the links, the name that the write creates or the link
/// to none that it replaces. Whoever may write a folder may put a link there, in place of a file or of a folder on the
/// path, that leads to another user's files, so in a folder that others may write a link is followed only where its
/// owner is this user or the superuser, as the system's rule for sticky folders has it for every part of a path, and
/// more strictly: a folder's owner may replace the names in it, but not lead a write to this user's files elsewhere.
/// At any other link, the absolute name itself, the link's owner and the link. None where no folder is known. The walk
/// goes part by part, each name looked at in the folder before it as the walk opened that, so that what another user
/// renames, or puts in place of a folder, once the walk has passed it changes nothing that it finds.
struct WriteTarget {
    std::string path;
    std::optional<uid_t> others_link;
    /// The link not followed, as `path` was spelt where the walk met it before any other link.
    std::string link;
    /// What stood at `path`, not following a link, when it was looked at; none for a name to create.
    std::optional<struct stat> status;
    /// For a link to none at the end, which a replace replaces: the name that it leads to, where a write in place
    /// creates the file, and that name in its folder as the walk opened it.
    std::string creates_through;
    Place creates_at;
    /// The folder of `path` as it was looked at, and whether others may write it.
    std::optional<Identity> folder;
    bool shared_folder = false;
    /// That folder as the walk opened it (O_PATH), where every later step at the name acts, whatever stands at the
    /// folder's path since; none where the walk knows no folder.
    std::shared_ptr<const Descriptor> folder_handle;
};
std::optional<WriteTarget> write_target(const std::string& path);

/// Where a removal or a move of `path` acts: the name itself, and not what a link there leads to, in its folder as
/// write_target reaches and opens that folder, with what stands at the name there (`status`). Another user's link in
/// place of a folder on the way is told as write_target tells it.
std::optional<WriteTarget> name_target(const std::string& path);

/// Refuses to `doing` (save, rename, move, remove, read; enter or create a folder) the file at `path`, as
/// write_target or name_target found it, where it may not be written: a RefusedWrite where a link of another user's
/// stands on the way (for a save, also a named pipe, a device or a socket at the end, whose owner a writer would hand
/// the output); a FileError where no folder is known or, for a save, a folder stands at the end.
void refuse_unwritable(const std::optional<WriteTarget>& target, std::string_view doing, const std::string& path);

/// The folder at `path`, reached as write_target reaches it, open as a handle (O_PATH) to work at. Refuses to `doing`
/// (enter, create) it as refuse_unwritable does, and throws a FileError where no folder stands there.
Descriptor folder_at(const std::string& path, std::string_view doing);
/// Makes the folder `path` where none stands, and each missing folder on its way, in the folder before it as
/// write_target's walk opened that, and looks at each one made again before it goes on, as whoever may write the folder
/// may have put something else there meanwhile; then returns it as folder_at does for "create".
Descriptor make_folders_at(const std::string& path);

/// The target's name in its folder as the walk opened it, which words name `named` (else by its path): every step at
/// it acts through the walk's handle, so that another folder, or a link, put at the folder's path or at a folder's on
/// the way since the walk leads nothing elsewhere. Not open (errno ENOENT) where the walk knew no folder.
Place place_of(const WriteTarget& target, std::string named = {});

/// Opens the file at `path` to write it in place (flags such as O_APPEND), as a look at it found it: through no link,
/// without waiting, creating it (O_EXCL) only where nothing stood, in the folder that the look opened.
/// What it opened is then checked: the file looked at, regular, and in a folder that others may write, of no second
/// link, which another user may have made to a file of this user's elsewhere. Where the name changed between the look
/// and the open, it looks again. Refuses as refuse_unwritable does, and throws a FileError on any other failure.
Descriptor open_to_write_in_place(const std::string& path, int flags);

}  // namespace kovalt::detail

namespace kovalt {
/// The test seams between a writer's look and its open, and at the end of every walk (platform/file.h).
extern void (*look_and_open_seam)(const std::string& path);
extern void (*walked_seam)(const std::string& path);
}  // namespace kovalt

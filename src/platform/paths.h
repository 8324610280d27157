#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

class Place;

// Paths are plain strings. Both "/" and "\" separate their components.

inline constexpr std::string_view path_separators = "/\\";

/// folder + "/" + name, with no doubled separator. An empty folder gives the name.
std::string join_path(std::string_view folder, std::string_view name);
/// The last component.
std::string file_name_of(std::string_view path);
/// What precedes the last component, without the closing separator (but "/" for the root). Empty for a bare name.
std::string folder_of(std::string_view path);
/// From the last full stop of the last component on; empty without one.
std::string extension_of(std::string_view path);
std::string without_extension(std::string_view path);
/// The path from the root, with "/" and without "." and "..". Links and letter case stay as they are.
std::string absolute_path(std::string_view path);

/// The path as the disk spells it: each component is tried exactly, then ignoring case, and stays as it is when
/// nothing matches. In a folder that ignores case itself, as on an exFAT drive, a component found as typed takes the
/// spelling that the folder lists. Everything in platform/ that touches a file or folder does this first.
std::string resolve_path(std::string_view path);

/// Whether something stands at the path, which resolve_path gave, not following a link there. A drive that ignores
/// case, as exFAT through FUSE, keeps a cache of names in which, for a moment, a name that was removed or moved under
/// another spelling still answers for the file it named; there, only a name that its folder lists in some spelling
/// stands. Elsewhere this costs one look, as lstat does.
bool stands_on_drive(std::string_view path);
/// The same at the folder that a look opened, as it stands whatever comes to stand at its path since. Not open where
/// the folder is not.
bool stands_on_drive(const Place& place);
/// The place with its name spelt as its folder lists it, at the folder that the look opened, where the folder ignores
/// case and lists the name in other letters; else as given. A commit looks again so once it holds the name, as another
/// program's save or rename in other letters may have spelt it otherwise since the save looked.
Place listed_spelling(const Place& place);
/// The place with its name spelt as resolve_path spells a path's last part, at the folder that the look opened: as
/// given where the folder lists it so, else as the folder lists it ignoring case, else as given.
Place as_listed(const Place& place);
/// The place with its name spelt as_listed, where something other than a folder stands there as file_exists finds it,
/// following a link there by the system's rule; else none. Where the folder lists the name as spelt, one look.
/// `is_link`, where given, tells whether a link stands at the name.
std::optional<Place> file_listed_at(const Place& place, bool* is_link = nullptr);
/// Both stand (stands_on_drive) and are one file, not following a link at either name.
bool same_file(const Place& one, const Place& other);
/// Something other than a folder has this name.
bool file_exists(std::string_view path);
bool folder_exists(std::string_view path);
/// Both exist and are one file or folder, under whatever names.
bool same_file(std::string_view a, std::string_view b);

/// The names, without the folder, sorted ignoring case. None if the folder cannot be read.
std::vector<std::string> files_in(std::string_view folder);
std::vector<std::string> folders_in(std::string_view folder);

/// Creates the folder and its missing parents, each in the folder before it as a write reaches that, following a link
/// on the way only as a write does (platform/file_calls.h), so that none is made through another user's link in a
/// folder that others may write. False if it does not exist afterwards, or stands where such a link leads.
[[nodiscard]] bool create_folders(std::string_view path);

/// Empty if the folder has been removed.
std::string current_folder();
/// The current folder's name for the user to read: where the folder has been removed, the name that it had.
std::string current_folder_in_words();
/// Makes the folder current: reached part by part as a write reaches its folder, following a link on the way only as a
/// write does (platform/file_calls.h), so in a folder that others may write only one of this user or the superuser,
/// and then entered at the handle that the walk opened, so that a name changed meanwhile changes nothing. Names
/// relative to it are then looked up in it as it stands, whatever becomes of the path that led to it. Throws a
/// RefusedWrite that names another user's link and its owner, and a FileError for any other failure, with nothing
/// changed. Where the current folder has been removed, a relative name starts at the name that it had, and so `..`
/// leads out of it.
void enter_folder(std::string_view path);
/// enter_folder, false, with nothing changed, where it fails.
bool ChangeDirIfExists(std::string_view path);

}  // namespace kovalt

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kovalt {

// The system's folders, as the environment names them at the time of the call. None ends with a separator.

/// $XDG_CONFIG_HOME, else ~/.config.
std::string AppDataFolder();
/// Its counterpart for all users: the first of $XDG_CONFIG_DIRS, else /etc/xdg.
std::string machine_data_folder();
/// The XDG documents folder, else the home folder. Throws Error if the user has neither.
std::string MyDocumentsFolder();
/// Where the default data folder goes: the documents folder if it is there, else the home folder.
std::string DataFolderParent();
std::string TempFolder();

/// The running program's file, and its folder.
std::string ExeName();
std::string ExePath();

/// False if it exists already, or its parent does not.
[[nodiscard]] bool create_one_folder(std::string_view path);

/// Tries it by writing "test_1234.txt", which stays.
bool IsFolderWritable(std::string_view path);
/// The application-data folder, the temporary folder and My Documents, in the order in which they are tried.
inline constexpr std::array<std::string (*)(), 3> system_folders{AppDataFolder, TempFolder, MyDocumentsFolder};
/// The first writable one.
std::optional<std::string> FirstWritableSystemFolder();

}  // namespace kovalt

/*
 * Finds the user's and system's folders from the environment, read anew at each call, with the
 * account's entry and fixed paths as fallbacks. The documents folder is looked up in a file inside
 * AppDataFolder, so XDG_CONFIG_HOME affects it too. FirstWritableSystemFolder then tries the
 * candidates by really writing to them.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <pwd.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

/// By the XDG rules, a relative path counts as none.
std::optional<std::string> if_absolute(std::string_view path) {
    return path.starts_with('/') ? std::optional(absolute_path(path)) : std::nullopt;
}

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables look alike to callers, and if_absolute turns both into none.
    return value != nullptr ? value : "";
}

std::string home_folder() {
    if (const auto home = if_absolute(variable("HOME"))) return *home;
    const passwd* account = getpwuid(getuid());
    return account != nullptr ? account->pw_dir : "";
}

std::optional<std::string> xdg_documents_folder() {
    constexpr std::string_view opening = "XDG_DOCUMENTS_DIR=\"";
    constexpr std::string_view home = "$HOME";
    std::ifstream file(join_path(AppDataFolder(), "user-dirs.dirs"));
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(opening)) continue;
        // The value runs up to the line's last quote, so XDG_DOCUMENTS_DIR="$HOME/Papers" gives
        // $HOME/Papers, and /home/user/Papers where the home folder is /home/user.
        std::string path = line.substr(opening.size(), line.rfind('"') - opening.size());
        if (path.starts_with(home)) path.replace(0, home.size(), home_folder());
        // The first matching line decides: a relative path there ends the search with none.
        return if_absolute(path);
    }
    return std::nullopt;
}

}  // namespace

std::string AppDataFolder() {
    return if_absolute(variable("XDG_CONFIG_HOME")).value_or(join_path(home_folder(), ".config"));
}

std::string machine_data_folder() {
    const std::string_view folders = variable("XDG_CONFIG_DIRS");
    // Without a colon, find gives npos and substr takes the whole value. Where the first entry is
    // relative, later ones are not tried.
    return if_absolute(folders.substr(0, folders.find(':'))).value_or("/etc/xdg");
}

std::string MyDocumentsFolder() {
    std::string folder = xdg_documents_folder().value_or(home_folder());
    if (folder.empty()) throw Error("Could not find MyDocuments folder location.");
    return folder;
}

std::string DataFolderParent() {
    const std::optional<std::string> documents = xdg_documents_folder();
    return documents && folder_exists(*documents) ? *documents : home_folder();
}

std::string TempFolder() { return if_absolute(variable("TMPDIR")).value_or("/tmp"); }

std::string ExeName() {
    std::error_code ignored;
    // With the error code given, a failed read yields an empty path instead of throwing.
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::string ExePath() { return folder_of(ExeName()); }

bool create_one_folder(std::string_view path) {
    // The parent must exist first, so create_folders has only the last level to make.
    return !folder_exists(path) && folder_exists(folder_of(absolute_path(path))) && create_folders(path);
}

bool IsFolderWritable(std::string_view path) {
    if (!folder_exists(path)) return false;
    try {
        write_file(join_path(path, "test_1234.txt"), "\r\n");
        return true;
    } catch (const FileError&) {
        return false;
    }
}

std::optional<std::string> FirstWritableSystemFolder() {
    for (const auto candidate : system_folders) {
        // MyDocumentsFolder, which may throw Error, is called only once the other two have proved
        // unwritable.
        if (std::string folder = candidate(); IsFolderWritable(folder)) return folder;
    }
    return std::nullopt;
}

}  // namespace kovalt

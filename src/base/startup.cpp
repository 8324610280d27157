/*
 * Works out where the suite keeps its files and how it names its version. The folder and file
 * names build on one another from suite_folder_in, and the caption and log footer both take their
 * number from VersionText.
 */
#include "base/startup.h"

#include <fmt/format.h>

#include "base/settings.h"
#include "base/strings.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/system_words.h"
#include "platform/version.h"

namespace kovalt {

std::string suite_folder_in(std::string_view parent) { return join_path(parent, "Quarvex/Kovalt"); }
std::string AppDataDir() { return suite_folder_in(AppDataFolder()); }
std::string IniFileName() { return join_path(AppDataDir(), "kovalt.ini"); }

void set_builtin_paths() {
    // A failure shows later, when the shell checks the scratch folder and looks for another.
    [[maybe_unused]] const bool created = create_folders(AppDataDir());
    // Each assignment replaces what the setting held, so a call after stored settings were loaded
    // would lose those four.
    settings.ScratchPath = AppDataDir();
    settings.FoldersFile = join_path(AppDataDir(), "folders.txt");
    settings.DataFiles = join_path(DataFolderParent(), "kovalt data");
    settings.HelpFile = join_path(ExePath(), "kovalt.chm");
}

std::string ShortVersionText(std::string_view version) {
    const std::vector<std::string> numbers = split(version, '.');
    // split gives at least one piece, so front and back exist, and a lone "7" serves as both and
    // gives "7.007". The padding never cuts: "6.0.0.1234" gives "6.1234".
    return fmt::format("{}.{:0>3}", numbers.front(), numbers.back());
}

std::string VersionText() { return ShortVersionText(FileVersionText()); }
std::string MainCaption() {
    return fmt::format("KOVALT 6 for {} -- Version {} [64-Bit]", system_words::system, VersionText());
}
std::string DefaultLogFooter() { return fmt::format("KOVALT {} Software for social network analysis", VersionText()); }

}  // namespace kovalt

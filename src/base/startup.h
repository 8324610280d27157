#pragma once

#include <string>
#include <string_view>

namespace kovalt {

/// The suite's folder beneath one of the system's: parent/Quarvex/Kovalt.
std::string suite_folder_in(std::string_view parent);
/// The suite's folder under the user's application data.
std::string AppDataDir();
std::string IniFileName();

/// Creates AppDataDir and gives the settings their built-in paths: ScratchPath, HelpFile, DataFiles and FoldersFile.
void set_builtin_paths();

/// The first of four numbers and the last in three digits or more: "6.61.0.61" gives "6.061".
std::string ShortVersionText(std::string_view version);
/// This program's, in the short form.
std::string VersionText();
std::string MainCaption();
std::string DefaultLogFooter();

}  // namespace kovalt

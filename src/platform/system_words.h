#pragma once

#include <string_view>

// The words with which the suite's texts name the operating system that it runs on, and the parts of that system
// they mention. They are all here, so that no text names another system.

namespace kovalt::system_words {

inline constexpr std::string_view system = "Linux";
/// The system's folder for temporary files, as one folder among others to choose from.
inline constexpr std::string_view temporary_folder = "Temporary folder";
/// Where a program given by its bare name is looked for.
inline constexpr std::string_view program_search_path = "the PATH";
/// The files of the help system, as a type of file that a picker offers.
inline constexpr std::string_view help_files = "Help files";
/// The type of file that a program picker offers: any file, since a program needs no extension.
inline constexpr std::string_view programs = "Programs|*.*";

}  // namespace kovalt::system_words

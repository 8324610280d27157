#pragma once

#include <string>
#include <string_view>

#include "platform/system_words.h"

namespace kovalt::about {

/// The program's title, also the first line of the About box.
inline std::string title() { return "Kovalt 6 for " + std::string(system_words::system); }

inline constexpr std::string_view citation_authors = "The Kovalt contributors";
inline constexpr std::string_view citation_title = "Kovalt 6: software for social-network analysis";
inline constexpr std::string_view citation_publisher = "Distributed with its source code; see README.md";

inline constexpr std::string_view notice = "Made and maintained by the Kovalt project.";

/// What the main window's memo says at the start.
inline constexpr std::string_view welcome =
    "New to Kovalt? Choose the folder of your datasets below, then a command from the menus.\n"
    "Help > Getting started opens the README, and Help > Documentation the project's documents.";

}  // namespace kovalt::about

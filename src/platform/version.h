#pragma once

#include <string_view>

namespace kovalt {

/// The four numbers of the project's version in CMakeLists.txt.
std::string_view FileVersionText();

}  // namespace kovalt

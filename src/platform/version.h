#pragma once

#include <string_view>

namespace kovalt {

/// The four numbers of the project's version in CMakeLists.txt.
std::string_view FileVersionText();
/// The source tree that this program was built from, which holds its documents. A build tree may lie anywhere.
std::string_view source_folder();

}  // namespace kovalt

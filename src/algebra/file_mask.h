#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovalt::algebra {

/// The files and folders that match a mask with "*" and "?", case ignored: sorted, without folder and extension.
/// A mask without an extension finds only datasets' headers.
std::vector<std::string> names_matching(std::string_view mask);

}  // namespace kovalt::algebra

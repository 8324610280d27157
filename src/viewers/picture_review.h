#pragma once

#include <string_view>

// How commands reach the review of a saved picture. No Qt type shows here.

namespace kovalt {

/// Shows a picture file in a modal window that scrolls and prints it, until the user closes it. False, with nothing
/// shown, for a file that cannot be read as a picture.
bool ShowDendrogramPicture(std::string_view path);

}  // namespace kovalt

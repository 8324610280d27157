#pragma once

#include <string_view>

#include <fmt/format.h>

#include "platform/error.h"

namespace kovalt {

/// How users hear of a text or dataset file that cannot be opened. The purpose is "INPUT" or "OUTPUT".
[[noreturn]] inline void throw_unable_to_open(std::string_view path, std::string_view purpose) {
    throw FileError(fmt::format("ERROR: Unable to open file {} for {}.", path, path.empty() ? "" : purpose));
}

}  // namespace kovalt

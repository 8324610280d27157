#pragma once

#include <functional>
#include <string>

namespace kovalt {

/// Receives the lines by which a long computation tells how far it has come, usually for a memo.
using ProgressLines = std::function<void(const std::string&)>;

inline void no_progress_lines(const std::string&) {}

}  // namespace kovalt

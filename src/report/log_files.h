#pragma once

#include <string>

#include "base/settings.h"

namespace kovalt {

/// The number of the latest log; 0 before the first.
inline int log_counter = 0;

/// The file of a log, in the scratch folder.
std::string log_path(int number);

/// Copies a closed log, byte for byte, over another file or after an empty line at its end.
/// Throws FileError, leaving the target alone, if there is no such log.
void copy_log(int number, const std::string& target, OutputMode mode);

}  // namespace kovalt

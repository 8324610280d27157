#pragma once

#include "algebra/line.h"

namespace kovalt::algebra {

/// False, with nothing done, if the line's first word is no command. Throws Error if the command is not available.
[[nodiscard]] bool run_command_word(Line& line);

}  // namespace kovalt::algebra

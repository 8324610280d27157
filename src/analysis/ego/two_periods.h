#pragma once

#include <string_view>

#include "dataset/dataset.h"
#include "report/log.h"

namespace kovalt {

/// The header of a network observed at two times, one matrix each, for the commands that compare the two: throws
/// Refusal if it is not square or has a single matrix, and notes in the log that of more only the first two count.
[[nodiscard]] tsmatds open_two_periods(Log& log, std::string_view name);

}  // namespace kovalt

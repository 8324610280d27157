#pragma once

#include <vector>

#include "core/labels.h"
#include "graph/tie_numbering.h"

namespace kovalt {

/// How the ties of a network are named: "Jim-Jane" or "1-3".
enum class TieLabels { node_labels, node_numbers };

[[nodiscard]] tstrvec tie_labels(const std::vector<NumberedTie>& ties, const tstrvec& node_labels, TieLabels kind);

}  // namespace kovalt

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// Values from low to high, both included, become `value`. Missing (1E38) may stand in any of the three.
struct RecodeRule {
    float low;
    float high;
    float value;
};

using RecodeSchedule = std::vector<RecodeRule>;

/// One rule a line, its bounds and value in words 2, 4 and 6 of comma text ("Values 1 to 5 become 0"). Nothing if a
/// line has fewer than six words or one of them is neither a number nor a word for missing.
[[nodiscard]] std::optional<RecodeSchedule> ReadRecodeSchedule(const std::vector<std::string>& lines);

/// Recodes the cells where the rows and columns cross, each once however often it is listed, leaving the diagonal
/// unless it is valid. Rules never chain: each is tested against the value before recoding, and the last that matches
/// wins. O(cells x rules) at worst, since the search stops at the last match.
void ApplyRecodeSchedule(tsmat& m, const RecodeSchedule& schedule, const tivec& rows, const tivec& columns,
                         bool diagonal_valid);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"

namespace kovalt {

/// In the order of the form's list.
enum class PowerNormalization { none, length_n, sum_of_squares_n, maximum_1 };

/// The column "Power" and, unless there is no normalization, "Normalized Power", which repeats the scores where the
/// divisor would be 0.
[[nodiscard]] tsmat power_table(tsvec power, PowerNormalization normalization);

enum class SelfTies { none, equal, unequal };

/// What the diagonal of a square network holds, to within 0.0001.
[[nodiscard]] SelfTies self_ties_of(const tsmat& network);

}  // namespace kovalt

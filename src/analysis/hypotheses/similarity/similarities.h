#pragma once

#include "core/matrix.h"

namespace kovalt {

/// n m / ((n - 1) m + 1) for the mean m of the cells below the diagonal that are not missing: the reliability of the
/// sum of n items with those mean similarities ("Coefficient alpha and the internal structure of tests", Psychometrika
/// 16, 1951).
[[nodiscard]] double cronbach_alpha(const tsmat& similarities);

}  // namespace kovalt

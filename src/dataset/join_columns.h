#pragma once

#include <string>
#include <vector>

#include "core/matrix3.h"

namespace kovalt {

/// The datasets side by side, under the row and matrix labels of the first. One that differs from the first in its
/// rows or matrices is left out, with a warning. A lone column is named after its dataset; the others get the dataset's
/// name in front if any label occurs twice. Throws Error "Nothing to do." for an empty list.
[[nodiscard]] tsmat3 JoinDatasetsAsColumns(const std::vector<std::string>& names);

}  // namespace kovalt

#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"

namespace kovalt::test {

/// The points of a chart that plots columns `x` and `y` of `m`, as the driver's `get` prints them ("LABEL X Y"):
/// each row whose two values are present, labelled by its row label.
std::vector<std::string> chart_points_of(const tsmat& m, int x = 1, int y = 2);

}  // namespace kovalt::test

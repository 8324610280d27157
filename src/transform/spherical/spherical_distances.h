#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class AngleUnit { radians, degrees };

/// Great-circle distances in miles between places given by latitude (column 1) and longitude (column 2), by the
/// spherical law of cosines on a sphere of radius 3963.1. A place with a missing coordinate has a missing row and
/// column; a cosine that rounds beyond 1 or -1 is taken as 1 or -1. Degrees become radians in single precision.
/// Labels are the places' row labels. O(n^2).
[[nodiscard]] tsmat spherical_distances(const tsmat& coordinates, AngleUnit unit);

}  // namespace kovalt

#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Property fitting (as in the book "Multidimensional Scaling", 1978): each attribute of a set of objects as a linear
// function of their coordinates, without a constant, and the direction in which it grows.

struct PropertyFit {
    /// A row for each attribute: "Multiple R", "R-square", "P-Value".
    tsmat statistics;
    /// A row for each attribute: its coefficients scaled to unit length.
    tsmat directions;
};

/// Each attribute is fitted over the objects that have its value and all coordinates, and tested there by shuffling
/// its values (swap_each_with_any_once_seeded from `generator`, which the caller seeds); the p-value is (count + 1) /
/// (permutations + 1) of the shuffles whose R-square is strictly greater (by more than rounding), and missing for fewer
/// than 2 permutations or a missing R. The coordinates are decomposed once for each set of objects. O((objects x
/// dimensions^2) + permutations x objects x dimensions) per attribute.
[[nodiscard]] PropertyFit fit_properties(const tsmat& coordinates, const tsmat& attributes, int permutations,
                                         SystemGenerator& generator = system_generator);

/// The coordinates followed by the origin "+" and, for each attribute, the first two components of its direction,
/// labelled in upper case.
[[nodiscard]] tsmat coordinates_with_directions(const tsmat& coordinates, const PropertyFit& fit);

}  // namespace kovalt

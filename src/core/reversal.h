#pragma once

#include <algorithm>
#include <limits>

#include "base/values.h"
#include "core/matrix3.h"

namespace kovalt {

// Reversing a scale: x becomes max - x + min, so that the largest value becomes the smallest. The commands differ
// only in the range they reverse within.

/// The smallest and largest valid cells. With nothing to look at, min is the largest single value and max its
/// negative.
struct ValueRange {
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();

    void add(float x) {
        if (!(x < 1e37f)) return;
        min = std::min(min, x);
        max = std::max(max, x);
    }
    double reversed(double x) const { return max - x + min; }
};

/// The range of a matrix. Cells (i, i) of a square matrix take part only if the diagonal is included.
[[nodiscard]] ValueRange value_range(const tsmat& m, Diagonal diagonal);
/// The range of every cell of every matrix.
[[nodiscard]] ValueRange value_range(const tsmat3& m);

/// What the diagonal of a reversed matrix holds.
enum class ReversedDiagonal { zero, missing, reversed };

/// Reverses every valid cell off the diagonal within the range; cells (i, i), up to the smaller of rows and columns,
/// follow the rule.
void reverse_values(tsmat& m, const ValueRange& range, ReversedDiagonal diagonal);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class OverlapMethod { cross_products, minimums };

/// The overlap of every pair of rows of a 2-mode matrix (the diagonal included): the sum over the columns of the
/// products or of the smaller values, added in single precision in column order, so that valued data give the same
/// sums as a plain loop. Missing cells must be recoded first. Labels are the rows'.
///
/// Data of 0s and 1s, for which both methods count the shared columns, are counted by bit rows: O(n^2 m / 64).
/// Otherwise O(n^2 m).
[[nodiscard]] tsmat row_overlaps(const tsmat& x, OverlapMethod method);

/// The overlap of two sets among `positions` elements ("Technique for analyzing overlapping memberships", 1972), from
/// their raw overlaps: missing where a d or b c would be negative, 0.5 where they are equal. The diagonal becomes 1.
void bonacich_normalize(tsmat& overlaps, int positions);

/// Each overlap over the smaller of the two self-overlaps, where both are positive. The diagonal becomes 1.
void minimum_size_normalize(tsmat& overlaps);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"

namespace kovalt {

/// What a pair of rows is compared over.
enum class PairPositions {
    all,
    /// All but the pair's own columns i and j, as for the rows of a network whose diagonal means nothing.
    without_own,
};

/// The measure of every pair of rows, a row with itself included, as a symmetric n x n matrix labelled by the rows.
/// Columns are compared by transposing first. O(n^2 m).
[[nodiscard]] tsmat row_pair_measures(const tsmat& x, ProfileMeasure measure, PairPositions positions);

}  // namespace kovalt

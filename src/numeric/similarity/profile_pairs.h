#pragma once

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"
#include "platform/progress.h"

namespace kovalt {

/// The one loop over the pairs of n rows, a row with itself included: value(i, j) for each j <= i, stored on both
/// sides of the diagonal. Polls for STOP once a row.
template <class Value>
[[nodiscard]] tsmat pair_table(int n, Value value) {
    tsmat table(n, n);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        for (int j = 1; j <= i; ++j) table(i, j) = table(j, i) = static_cast<float>(value(i, j));
    }
    return table;
}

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

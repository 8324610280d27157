#pragma once

#include <utility>

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"
#include "platform/progress.h"

namespace kovalt {

/// The one loop over the pairs of n rows, a row with itself included: value(i, j) for each j <= i, stored on both
/// sides of the diagonal. Polls for STOP once a row, and calls before_row(i) as row i begins.
template <class Value, class BeforeRow>
[[nodiscard]] tsmat pair_table(int n, Value value, BeforeRow before_row) {
    tsmat table(n, n);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        before_row(i);
        for (int j = 1; j <= i; ++j) table(i, j) = table(j, i) = static_cast<float>(value(i, j));
    }
    return table;
}

template <class Value>
[[nodiscard]] tsmat pair_table(int n, Value value) {
    return pair_table(n, std::move(value), [](int) {});
}

/// The measure of every pair of rows, a row with itself included, as a symmetric n x n matrix labelled by the rows.
/// Columns are compared by transposing first. O(n^2 m).
[[nodiscard]] tsmat row_pair_measures(const tsmat& x, ProfileMeasure measure, PairPositions positions);

/// The same over all columns, where a not-a-number cell counts as missing. For 0/1 data without missing cells the
/// measures that count co-memberships (cross-products and -minimums, matches, positive matches, the identity
/// coefficient, the largest cross-minimum, the overlap over the smaller total and the overlap of memberships) go by bit
/// rows, 64 positions a word, with the same results: O(n^2 m / 64).
[[nodiscard]] tsmat row_pair_matrix(const tsmat& x, ProfileMeasure measure);

}  // namespace kovalt

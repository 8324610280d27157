#pragma once

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"

namespace kovalt {

/// The measure of every pair of rows, the diagonal holding each row's measure with itself. Calls `progress(i)` at
/// every thousandth row. O(rows^2 x columns).
template <class Progress>
[[nodiscard]] tsmat row_similarities(const tsmat& profiles, PairMeasure measure, Progress&& progress) {
    const int n = profiles.nr();
    tsmat result(n, n);
    for (int i = 1; i <= n; ++i) {
        if (i % 1000 == 0) progress(i);
        for (int j = 1; j <= i; ++j) {
            result(i, j) = result(j, i) = static_cast<float>(measure(profiles.row(i), profiles.row(j)));
        }
    }
    return result;
}

/// n m / ((n - 1) m + 1) for the mean m of the cells below the diagonal that are not missing: the reliability of the
/// sum of n items with those mean similarities (Cronbach 1951, Psychometrika 16).
[[nodiscard]] double cronbach_alpha(const tsmat& similarities);

}  // namespace kovalt

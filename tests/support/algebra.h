/*
 * Builds matrices with predictable cells and a matcher that compares real values within a
 * tolerance.
 */
#pragma once

#include <random>

#include "support/matrices.h"

namespace kovalt::test {

/// Cells spread over -1..1; the same for the same arguments, on every machine.
inline tsmat random_matrix(int nr, int nc, unsigned seed) {
    std::mt19937 generator(seed);
    tsmat m(nr, nc);
    // The remainder runs from 0 to 2000, so cells step by 0.001: 1500 gives 0.5. The standard
    // fixes the sequence of mt19937 but not what its distributions return, so one of those could
    // differ between libraries.
    for (float& x : m.cells()) x = static_cast<float>(generator() % 2001) / 1000 - 1;
    return m;
}

inline tsmat diagonal_matrix(const tevec& values) {
    tsmat m(values.n(), values.n());
    for (int i = 1; i <= values.n(); ++i) m.fput(i, i, values[i]);
    return m;
}

inline Rows identity_rows(int n) { return rows_of(diagonal_matrix(tevec(n, 1))); }

/// EXPECT_THAT(scores, are_near({1, 0.5})).
inline auto are_near(const std::vector<double>& expected, double within = 1e-5) {
    std::vector<testing::Matcher<double>> each;
    for (const double x : expected) each.push_back(testing::DoubleNear(x, within));
    // Copying to doubles lets a range of floats match too.
    const auto as_reals = [](const auto& values) { return std::vector<double>(values.begin(), values.end()); };
    return testing::ResultOf(as_reals, testing::ElementsAreArray(each));
}

}  // namespace kovalt::test

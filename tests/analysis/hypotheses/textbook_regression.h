#pragma once

#include "support/matrices.h"

namespace kovalt::test {

/// Each case holds its independents and then the dependent. Gives the coefficients, the intercept and R-square, by
/// elimination on the normal equations.
inline std::vector<double> textbook_regression(const Rows& cases) {
    const std::size_t p = cases.front().size();
    const auto x = [p](const std::vector<double>& c, std::size_t j) { return j + 1 < p ? c[j] : j < p ? 1 : c.back(); };
    std::vector a(p + 1, std::vector<long double>(p + 1));
    for (const auto& c : cases) {
        for (std::size_t j = 0; j <= p; ++j) {
            for (std::size_t k = 0; k <= p; ++k) a[j][k] += x(c, j) * x(c, k);
        }
    }
    const long double total = a[p][p] - a[p][p - 1] * a[p][p - 1] / cases.size();
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t i = 0; i <= p; ++i) {
            const long double factor = i == j ? 0 : a[i][j] / a[j][j];
            for (std::size_t k = 0; k <= p; ++k) a[i][k] -= factor * a[j][k];
        }
    }
    std::vector<double> result;
    for (std::size_t j = 0; j < p; ++j) result.push_back(a[j][p] / a[j][j]);
    result.push_back(1 - a[p][p] / total);
    return result;
}

}  // namespace kovalt::test

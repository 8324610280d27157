#include "numeric/clustering/concor.h"

#include <cmath>

namespace kovalt {
namespace {

/// Pearson's r of two rows over the positions where both are present, by running moments in position order.
float row_correlation(std::span<const float> x, std::span<const float> y, float both_constant) {
    double weight = 0, mean_x = 0, mean_y = 0, squares_x = 0, squares_y = 0, products = 0;
    for (std::size_t p = 0; p < x.size(); ++p) {
        const double a = x[p], b = y[p];
        if (is_missing(a) || is_missing(b)) continue;
        weight += 1;
        const double dx = a - mean_x;
        mean_x += dx / weight;
        squares_x += (a - mean_x) * dx;
        const double dy = b - mean_y;
        mean_y += dy / weight;
        squares_y += (b - mean_y) * dy;
        products += dx * (b - mean_y);
    }
    if (weight == 0) return 0;
    const bool x_constant = squares_x < 1e-7, y_constant = squares_y < 1e-7;
    if (x_constant || y_constant) return x_constant && y_constant ? both_constant : 0;
    return static_cast<float>(products / std::sqrt(squares_x * squares_y));
}

}  // namespace

ConcorHalves ConcorIterateAndSplit(const tsmat& correlations, std::span<const int> block, const ConcorRules& rules) {
    const int m = static_cast<int>(block.size());
    tsmat w(m, m), r(m, m);
    for (int j = 1; j <= m; ++j) {
        for (int k = 1; k <= m; ++k) w(j, k) = correlations(block[j - 1], block[k - 1]);
    }
    ConcorHalves halves;
    for (;;) {
        ++halves.iterations;
        bool converged = true;
        for (int j = 1; j <= m; ++j) {
            for (int k = 1; k <= j; ++k) {
                r(j, k) = row_correlation(w.row(j), w.row(k), rules.both_constant);
                if (std::abs(r(j, k)) < rules.threshold) converged = false;
            }
        }
        for (int j = 1; j <= m; ++j) {
            for (int k = 1; k <= j; ++k) w(j, k) = w(k, j) = r(j, k);
        }
        if (converged || halves.iterations >= rules.max_iterations) break;
    }
    for (int j = 1; j <= m; ++j) (w(1, j) > 0 ? halves.first : halves.second).push_back(block[j - 1]);
    return halves;
}

tsmat correlate_rows(const tsmat& m, float both_constant) {
    const int n = m.nr();
    tsmat c(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) c(i, j) = c(j, i) = row_correlation(m.row(i), m.row(j), both_constant);
    }
    return c;
}

}  // namespace kovalt

#include "numeric/clustering/concor.h"

#include <cmath>

#include "numeric/blocks/block_density.h"
#include "platform/progress.h"

namespace kovalt {

float concor_correlation(std::span<const float> a, std::span<const float> b, const ConcorOptions& options) {
    double mean_a = 0, mean_b = 0, moment_a = 0, moment_b = 0, co_moment = 0;
    int c = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double x = a[k], y = b[k];
        if (options.skip_missing && (is_missing(x) || is_missing(y))) continue;
        ++c;
        const double old_a = mean_a, old_b = mean_b;
        mean_a += (x - mean_a) / c;
        mean_b += (y - mean_b) / c;
        moment_b += (y - mean_b) * (y - old_b);
        moment_a += (x - mean_a) * (x - old_a);
        co_moment += (x - old_a) * (y - mean_b);
    }
    if (c == 0) return options.skip_missing ? 0 : static_cast<float>(missing);
    const double s_a = std::sqrt(moment_a / c), s_b = std::sqrt(moment_b / c);
    const bool by_deviation = options.constancy == Constancy::deviation;
    const bool a_constant = by_deviation ? s_a < 1e-7 : moment_a < 1e-7;
    const bool b_constant = by_deviation ? s_b < 1e-7 : moment_b < 1e-7;
    if (a_constant && b_constant && !is_missing(options.both_constant)) return options.both_constant;
    if (a_constant || b_constant) return options.constant_rows;
    return static_cast<float>(co_moment / (c * s_a * s_b));
}

float ConcorRowCorrelation(const tsmat& m, int a, int b, float constant) {
    return concor_correlation(m.row(a), m.row(b), {.constant_rows = constant});
}

tivec ConcorSplit(tsmat& m, const ConcorOptions& options) {
    const int n = m.nr();
    if (n == 0) return {};
    tsmat correlations(n, n);
    const int limit = options.at_least_once ? std::max(options.iterations, 1) : options.iterations;
    for (int iteration = 1; iteration <= limit; ++iteration) {
        checkpoint(iteration - 1, limit);
        bool settled = true;
        for (int j = 1; j <= n; ++j) {
            for (int k = 1; k <= (options.correlate_diagonal ? j : j - 1); ++k) {
                const float r = concor_correlation(m.row(j), m.row(k), options);
                correlations(j, k) = correlations(k, j) = r;
                settled &= std::abs(r) >= options.criterion;
            }
        }
        if (settled) break;
        if (!options.correlate_diagonal) {
            for (int i = 1; i <= n; ++i) correlations(i, i) = options.diagonal;
        }
        m = correlations;
    }
    tivec split(n);
    split[1] = 1;
    for (int i = 2; i <= n; ++i) split[i] = correlations(i, 1) > 0 ? 1 : 2;
    return split;
}

std::vector<float> BlockImageFit(const std::vector<tsmat>& observed, const std::vector<tsmat>& images,
                                 const tivec& row_classes, const tivec& column_classes, bool include_diagonal) {
    std::vector<float> fits;
    for (std::size_t k = 0; k < observed.size(); ++k) {
        fits.push_back(BlockImageRSquare(observed[k], images[k], row_classes, column_classes, include_diagonal));
    }
    return fits;
}

ConcorOptions positional_concor(float threshold, int iterations) {
    return {.iterations = iterations,
            .criterion = threshold,
            .constant_rows = 0,
            .both_constant = 1,
            .constancy = Constancy::sum_of_squares,
            .correlate_diagonal = true,
            .skip_missing = true,
            .at_least_once = true};
}

ConcorHalves ConcorIterateAndSplit(const tsmat& correlations, std::span<const int> block,
                                   const ConcorOptions& options) {
    const int m = static_cast<int>(block.size());
    tsmat w(m, m);
    for (int j = 1; j <= m; ++j) {
        for (int k = 1; k <= m; ++k) w(j, k) = correlations(block[j - 1], block[k - 1]);
    }
    const tivec split = ConcorSplit(w, options);
    ConcorHalves halves;
    for (int j = 1; j <= m; ++j) (split[j] == 1 ? halves.first : halves.second).push_back(block[j - 1]);
    return halves;
}

tsmat correlate_rows(const tsmat& m, const ConcorOptions& options) {
    const int n = m.nr();
    tsmat c(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) c(i, j) = c(j, i) = concor_correlation(m.row(i), m.row(j), options);
    }
    return c;
}

}  // namespace kovalt

#include "numeric/clustering/concor.h"

#include <cmath>

#include "numeric/blocks/block_density.h"
#include "platform/progress.h"

namespace kovalt {

float ConcorRowCorrelation(const tsmat& m, int a, int b, float constant) {
    double mean_a = 0, mean_b = 0, moment_a = 0, moment_b = 0, co_moment = 0;
    int c = 0;
    for (int k = 1; k <= m.nc(); ++k) {
        ++c;
        const double x = m(a, k), y = m(b, k);
        const double old_a = mean_a, old_b = mean_b;
        mean_a += (x - mean_a) / c;
        mean_b += (y - mean_b) / c;
        moment_b += (y - mean_b) * (y - old_b);
        moment_a += (x - mean_a) * (x - old_a);
        co_moment += (x - old_a) * (y - mean_b);
    }
    if (c == 0) return static_cast<float>(missing);
    const double s_a = std::sqrt(moment_a / c), s_b = std::sqrt(moment_b / c);
    if (s_a < 1e-7 || s_b < 1e-7) return constant;
    return static_cast<float>(co_moment / (c * s_a * s_b));
}

tivec ConcorSplit(tsmat& m, const ConcorOptions& options) {
    const int n = m.nr();
    if (n == 0) return {};
    tsmat correlations(n, n);
    for (int iteration = 1; iteration <= options.iterations; ++iteration) {
        checkpoint(iteration - 1, options.iterations);
        bool settled = true;
        for (int j = 2; j <= n; ++j) {
            for (int k = 1; k < j; ++k) {
                const float r = ConcorRowCorrelation(m, j, k, options.constant_rows);
                correlations(j, k) = correlations(k, j) = r;
                settled &= std::abs(r) >= options.criterion;
            }
        }
        if (settled) break;
        for (int i = 1; i <= n; ++i) correlations(i, i) = options.diagonal;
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

}  // namespace kovalt

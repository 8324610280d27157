#include "numeric/clustering/concor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

namespace {

/// Four lanes of doubles, each adding its own sums in its own order.
using Lanes = double __attribute__((vector_size(32)));

/// The correlations of all pairs of n rows of m cells, read by `read(j, cells)`, into `out`, by the running sums of
/// concor_correlation. Without a missing cell left out, a row runs through the same means and moments with every
/// partner, so each row's run is taken once: the deviations of its cells from the mean before and after each, and its
/// final moment. A pair then only adds the products of the first row's deviations before and the second's after, in
/// column order, four by four pairs at once. A pair with a row that leaves cells out is correlated on its own. Returns
/// whether every correlation worked out reaches the criterion; the diagonal is worked out only if asked for.
template <class ReadRow>
bool correlate_pairs(int n, int m, const ReadRow& read, const ConcorOptions& options, bool with_diagonal, tsmat& out) {
    const int padded = (n + 3) / 4 * 4;
    std::vector<double> before(static_cast<std::size_t>(padded) * m), after(before.size()), moment(n);
    std::vector<char> whole(n);
    std::vector<float> cells(m), partner(m);
    for (int j = 0; j < n && m > 0; ++j) {
        read(j + 1, std::span<float>(cells));
        double mean = 0, sum = 0;
        bool complete = true;
        // The rows of each group of four lie interleaved, cell by cell.
        double* const later = after.data() + static_cast<std::size_t>(j / 4) * 4 * m + j % 4;
        for (int c = 0; c < m; ++c) {
            const double x = cells[c];
            complete &= !options.skip_missing || !is_missing(x);
            const double old = mean;
            mean += (x - mean) / (c + 1);
            sum += (x - mean) * (x - old);
            before[static_cast<std::size_t>(j) * m + c] = x - old;
            later[4 * c] = x - mean;
        }
        moment[j] = sum;
        whole[j] = complete;
    }

    const bool by_deviation = options.constancy == Constancy::deviation;
    const auto finish = [&](int a, int b, double co_moment) {
        if (!whole[a] || !whole[b]) {
            read(a + 1, std::span<float>(cells));
            read(b + 1, std::span<float>(partner));
            return concor_correlation(cells, partner, options);
        }
        const double s_a = std::sqrt(moment[a] / m), s_b = std::sqrt(moment[b] / m);
        const bool a_constant = by_deviation ? s_a < 1e-7 : moment[a] < 1e-7;
        const bool b_constant = by_deviation ? s_b < 1e-7 : moment[b] < 1e-7;
        if (a_constant && b_constant && !is_missing(options.both_constant)) return options.both_constant;
        if (a_constant || b_constant) return options.constant_rows;
        return static_cast<float>(co_moment / (m * s_a * s_b));
    };

    bool settled = true;
    for (int j0 = 0; j0 < n; j0 += 4) {
        checkpoint();
        for (int k0 = 0; k0 <= j0; k0 += 4) {
            Lanes sums[4] = {};
            const double* const first = before.data() + static_cast<std::size_t>(j0) * m;
            const double* const second = after.data() + static_cast<std::size_t>(k0) * m;
            for (int c = 0; c < m; ++c) {
                Lanes partners;
                std::memcpy(&partners, second + 4 * c, sizeof partners);
                // Rows past the last are zeros.
                for (int r = 0; r < 4; ++r) sums[r] += first[static_cast<std::size_t>(r) * m + c] * partners;
            }
            for (int r = 0; r < 4 && j0 + r < n; ++r) {
                const int j = j0 + r;
                for (int l = 0; l < 4 && k0 + l < j + with_diagonal; ++l) {
                    const int k = k0 + l;
                    const float value = finish(j, k, sums[r][l]);
                    out(j + 1, k + 1) = out(k + 1, j + 1) = value;
                    settled &= std::abs(value) >= options.criterion;
                }
            }
        }
    }
    return settled;
}

/// CONCOR's iterations, the first over the rows read, each further one over the correlations before it, and the
/// split by the last correlations.
template <class ReadRow>
tivec iterate_and_split(int n, int columns, const ReadRow& first_rows, const ConcorOptions& options) {
    if (n == 0) return {};
    tsmat correlations(n, n), previous;
    const auto previous_rows = [&](int j, std::span<float> cells) {
        std::ranges::copy(previous.row(j), cells.begin());
    };
    const int limit = options.at_least_once ? std::max(options.iterations, 1) : options.iterations;
    for (int iteration = 1; iteration <= limit; ++iteration) {
        checkpoint(iteration - 1, limit);
        const bool settled =
            iteration == 1 ? correlate_pairs(n, columns, first_rows, options, options.correlate_diagonal, correlations)
                           : correlate_pairs(n, n, previous_rows, options, options.correlate_diagonal, correlations);
        if (settled || iteration == limit) break;
        if (!options.correlate_diagonal) {
            for (int i = 1; i <= n; ++i) correlations(i, i) = options.diagonal;
        }
        std::swap(previous, correlations);
        if (correlations.nr() != n) correlations = tsmat(n, n);
    }
    tivec split(n);
    split[1] = 1;
    for (int i = 2; i <= n; ++i) split[i] = correlations(i, 1) > 0 ? 1 : 2;
    return split;
}

}  // namespace

tivec ConcorSplit(const tsmat& m, const ConcorOptions& options) {
    const auto rows = [&](int j, std::span<float> cells) { std::ranges::copy(m.row(j), cells.begin()); };
    return iterate_and_split(m.nr(), m.nc(), rows, options);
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
    const auto rows = [&](int j, std::span<float> cells) {
        const auto row = correlations.row(block[j - 1]);
        for (int k = 0; k < m; ++k) cells[k] = row[block[k] - 1];
    };
    const tivec split = iterate_and_split(m, m, rows, options);
    ConcorHalves halves;
    for (int j = 1; j <= m; ++j) (split[j] == 1 ? halves.first : halves.second).push_back(block[j - 1]);
    return halves;
}

tsmat correlate_rows(const tsmat& m, const ConcorOptions& options) {
    tsmat c(m.nr(), m.nr());
    const auto rows = [&](int j, std::span<float> cells) { std::ranges::copy(m.row(j), cells.begin()); };
    (void)correlate_pairs(m.nr(), m.nc(), rows, options, true, c);
    return c;
}

}  // namespace kovalt

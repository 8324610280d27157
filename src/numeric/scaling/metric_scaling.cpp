/*
 * Finds coordinates for points from a square matrix of dissimilarities, either in closed form or
 * by iteration. The closed form turns squared distances into scalar products and takes their
 * scaled eigenvectors as axes; an additive constant can first make the cells obey the triangle
 * inequality. The iterative route improves a given configuration in place: the stress of a single
 * point steers each simplex search, and the stress of the whole configuration decides when the
 * passes end.
 */
#include "numeric/scaling/metric_scaling.h"

#include <algorithm>
#include <limits>

#include "core/columns.h"
#include "core/transpose.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/simplex.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

/// The most by which a cell of row i exceeds a detour through a third point.
double largest_excess(const tsmat& d, int i) {
    tevec detour(d.nc(), infinity);
    for (int via = 1; via <= d.nr(); ++via) {
        if (via == i) continue;
        // The sweep also writes detour[via], a path to via by way of via itself. With a zero
        // diagonal that would equal d(i, via) and keep the excess from falling below 0, so the old
        // value is put back.
        const double first_leg = d(i, via), kept = detour[via];
        for (int j = 1; j <= d.nc(); ++j) detour[j] = std::min(detour[j], first_leg + d(via, j));
        detour[via] = kept;
    }
    double excess = -infinity;
    for (int j = 1; j <= d.nc(); ++j) {
        // Adding c lengthens the cell by c but the detour by 2c, so c must be at least this
        // difference. A cell of 5 against legs of 1 and 2 needs 2, which gives 7 = 3 + 4.
        if (j != i) excess = std::max(excess, d(i, j) - detour[j]);
    }
    return excess;
}

/// The scalar products, about their centroid, of points that lie at these distances.
tsmat scalar_products(tsmat d) {
    const int n = d.nr();
    tevec row_sums(n), column_sums(n);
    double total = 0, present = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (d.isna(i, j)) continue;
            const double square = d(i, j) *= d(i, j);
            row_sums[i] += square;
            column_sums[j] += square;
            total += square;
            ++present;
        }
    }
    const double stand_in = present > 0 ? total / present : 0;
    const double grand_mean = total / (static_cast<double>(n) * n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (d.isna(i, j)) d(i, j) = static_cast<float>(stand_in);
            // Two points at distance 2 have squared row means of 2 and a grand mean of 2, so the
            // diagonal becomes 1 and the other cells -1, the products of coordinates 1 and -1.
            d(i, j) = static_cast<float>(-0.5 * (d(i, j) - row_sums[i] / n - column_sums[j] / n + grand_mean));
        }
    }
    return d;
}

// A distance of 5 for a dissimilarity of 4 adds 1 to the misfit and 25 to the spread, by itself a
// stress of 0.2. Callers must deal with a zero spread before they call stress().
struct StressSums {
    template <class T>
    void add(std::span<const T> a, std::span<const float> b, double dissimilarity) {
        double square = 0;
        for (std::size_t k = 0; k < a.size(); ++k) square += std::pow(static_cast<double>(a[k]) - b[k], 2);
        const double distance = std::sqrt(square);
        misfit += std::pow(distance - dissimilarity, 2);
        spread += distance * distance;
    }
    double stress() const { return std::sqrt(misfit / spread); }

    double misfit = 0;
    double spread = 0;
};

/// Returns whether STOP ended the move.
bool move_point(const tsmat& dissimilarities, tsmat& configuration, int point, const SimplexOptions& options,
                std::int64_t& evaluations) {
    // PointStress skips the point's own row of the configuration, so the old position there does
    // not disturb the trial of candidates.
    const auto stress = [&](const tevec& at) {
        ++evaluations;
        return PointStress(dissimilarities, configuration, point, at);
    };
    const Minimum found = NelderMeadMinimize(stress, extractrow<double>(configuration, point), options);
    std::ranges::copy(found.point, configuration.row(point).begin());
    return found.stopped;
}

}  // namespace

double AddAdditiveConstant(tsmat& dissimilarities) {
    check_square(dissimilarities);
    // Without a third point there is no detour, and the maximum would stay at -infinity.
    if (dissimilarities.nr() < 3) return 0;
    double constant = -infinity;
    for (int i = 1; i <= dissimilarities.nr(); ++i) {
        checkpoint();
        constant = std::max(constant, largest_excess(dissimilarities, i));
    }
    for (float& x : dissimilarities.cells()) x += constant;
    return constant;
}

ClassicalScaling TorgersonScaling(tsmat distances) {
    check_square(distances);
    SymmetricEigen axes = SymmetricEigenDecompose(scalar_products(std::move(distances)));
    // Roots need positive eigenvalues, which come first in the descending order. For 4, 1 and -2
    // the count is 3, but two columns are scaled, by 2 and 1.
    const int count = axes.rank(), scaled = std::min(count, axes.positive_count());
    for (int i = 1; i <= axes.vectors.nr(); ++i) {
        for (int k = 1; k <= scaled; ++k) axes.vectors(i, k) *= std::sqrt(axes.values[k]);
    }
    return {std::move(axes.vectors), std::move(axes.values), count};
}

double ConfigurationStress(const tsmat& dissimilarities, const tsmat& configuration) {
    StressSums sums;
    for (int i = 2; i <= dissimilarities.nr(); ++i) {
        for (int j = 1; j < i; ++j) sums.add(configuration.row(i), configuration.row(j), dissimilarities(i, j));
    }
    return sums.spread == 0 ? 1 : sums.stress();
}

// Reads row `point` of the dissimilarities, while ConfigurationStress reads the lower triangle;
// the two see the same values if the matrix is symmetric.
double PointStress(const tsmat& dissimilarities, const tsmat& configuration, int point, const tevec& candidate) {
    StressSums sums;
    for (int i = 1; i <= dissimilarities.nr(); ++i) {
        if (i != point) sums.add<double>(candidate, configuration.row(i), dissimilarities(point, i));
    }
    return sums.spread < 1e-7 ? 0 : sums.stress();
}

StressMinimum MinimizeStressPointwise(const tsmat& dissimilarities, tsmat& configuration, OnStop on_stop) {
    constexpr int pass_limit = 100, evaluation_limit = 500;
    constexpr double precision = 5e-8;
    // Both limits change before their first use, so pass 1 runs with 0.1 and 20. The tolerance
    // stops falling after eleven passes, near 1E-8, and itmax reaches 500 in pass 49.
    SimplexOptions options{.ftol = 0.5, .itmax = 10, .on_stop = on_stop};
    StressMinimum result;
    while (result.passes < pass_limit) {
        ++result.passes;
        options.itmax = std::min(options.itmax + 10, evaluation_limit);
        if (on_stop == OnStop::keep_what_is_done && StopRequested()) {
            result.stopped = true;
            break;
        }
        if (options.ftol > precision) options.ftol /= 5;
        for (int point = 1; point <= dissimilarities.nr() && !result.stopped; ++point)
            result.stopped = move_point(dissimilarities, configuration, point, options, result.evaluations);
        // Leaving before the update keeps the stress of the last complete pass.
        if (result.stopped) break;
        const double previous = std::exchange(result.stress, ConfigurationStress(dissimilarities, configuration));
        if (std::abs(previous - result.stress) < precision) break;
    }
    return result;
}

}  // namespace kovalt

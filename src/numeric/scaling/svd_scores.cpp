/*
 * Settles the signs of row and column scores and measures how well the leading factors rebuild a
 * matrix. `reconstruct` adds one factor at a time to each cell and feeds every partial sum to the
 * moments of its rank, so a single pass yields the fit of all ranks.
 */
#include "numeric/scaling/svd_scores.h"

#include <algorithm>
#include <cmath>

#include "base/moments.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

bool first_column_negative(const tsmat& m) {
    // Without this an empty matrix would pass the loop and count as negative throughout.
    if (m.nr() == 0 || m.nc() == 0) return false;
    for (int i = 1; i <= m.nr(); ++i) {
        if (!(m(i, 1) < 0)) return false;
    }
    return true;
}

void negate(tsmat& m) {
    for (float& cell : m.cells()) cell = -cell;
}

/// The moments of the observed and rebuilt cells, and chi-square of the observed against the rebuilt.
struct RankMoments {
    CoMoments moments;
    double chi = 0;

    void add(double a, double x) {
        moments.add(a, x);
        // Leaving out rebuilt cells near or below zero keeps the division finite. An observed 5
        // against a rebuilt 4 adds 0.25.
        if (x > 1e-7) chi += (a - x) * (a - x) / x;
    }
    double r() const {
        const double product = moments.x.mcssq * moments.y.mcssq;
        return product > 1e-15 ? moments.codeviation / std::sqrt(product) : 1;
    }
};

}  // namespace

void align_score_signs(tsmat& u, tsmat& v) {
    if (first_column_negative(u) || first_column_negative(v)) {
        // Negating both leaves every product of a row score and a column score unchanged.
        negate(u);
        negate(v);
    }
    if (u.nr() != v.nr() || u.nc() == 0 || v.nc() == 0) return;
    bool agree = true, differ = false;
    for (int i = 1; i <= u.nr(); ++i) {
        const float a = u(i, 1), b = v(i, 1);
        if (std::abs(std::abs(a) - std::abs(b)) > 1e-4) agree = false;
        if (std::abs(a - b) > 1e-4) differ = true;
    }
    // First columns (0.6, -0.8) and (-0.6, 0.8) end up equal. Negating V alone flips the sign of
    // the products, so any rebuilding from these scores must come earlier.
    if (agree && differ) negate(v);
}

Reconstruction reconstruct(const tsmat& a, const tsmat& u, const tsmat& v, const tevec& w, int count,
                           double values_total, const Standardized& standardized) {
    const bool masses = standardized.row_masses.n() > 0;
    const double total = standardized.total;
    Reconstruction result{tsmat(a.nr(), a.nc()), std::vector<RankFit>(count)};
    std::vector<RankMoments> moments(count);
    std::vector<double> weighted(count);
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint(i - 1, a.nr());
        for (int l = 1; l <= count; ++l) weighted[l - 1] = w[l] * u(i, l);
        for (int j = 1; j <= a.nc(); ++j) {
            const float observed = a(i, j);
            const double expected = masses ? standardized.row_masses[i] * standardized.column_masses[j] : 0;
            const double spread = masses ? std::sqrt(expected) : 1;
            const double base = masses && !standardized.trivial_kept ? expected : 0;
            double sum = 0, x = 0;
            for (int l = 1; l <= count; ++l) {
                sum += weighted[l - 1] * v(j, l);
                // Undoes the standardization: with total 100, expected share 0.2 and a sum of
                // 0.2236, the cell is 100 * (0.4472 * 0.2236 + 0.2) = 30. Without masses and with
                // the default total of 1, x is just the sum.
                x = total * (spread * sum + base);
                if (!is_missing(observed)) moments[l - 1].add(observed, x);
            }
            result.rebuilt(i, j) = static_cast<float>(x);
        }
    }
    double cumulative = 0;
    for (int k = 1; k <= count; ++k) {
        cumulative += w[k];
        const double r = moments[k - 1].r();
        result.fits[k - 1] = {values_total == 0 ? 0 : 100 * cumulative / values_total, r * r, moments[k - 1].chi};
    }
    return result;
}

}  // namespace kovalt

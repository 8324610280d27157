#include "numeric/scaling/minimum_residual.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/columns.h"
#include "core/matrix_statistics.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "core/transpose.h"
#include "numeric/linear/row_operations.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

tevec strongest_cells(const tdmat& m) {
    tevec cells(m.nr());
    for (int i = 1; i <= m.nr(); ++i) cells[i] = std::ranges::max(m.row(i), {}, [](double x) { return std::abs(x); });
    return cells;
}

/// The sums over j of m(i, j) w(j), for a matrix whose diagonal is 0.
template <class T>
void row_products(const DenseMatrix<T>& m, const tevec& w, tevec& products) {
    for (int i = 1; i <= m.nr(); ++i) products[i] = dot(m.row(i), w);
}

/// For each row, the loading that fits it best given all the others; 0 if those are all 0.
tevec refit(const tdmat& m, const tevec& loadings) {
    const double ssq = dot(loadings, loadings);
    tevec fitted(m.nr());
    row_products(m, loadings, fitted);
    for (int i = 1; i <= m.nr(); ++i) {
        const double others = ssq - loadings[i] * loadings[i];
        fitted[i] = others != 0 ? fitted[i] / others : 0;
    }
    return fitted;
}

/// The least-squares fit of each row given w, whose element i is left out of the denominator; returns their sum of
/// squares. A denominator within 1E-7 of 0 is taken as 0.001.
double minres_half_step(const tsmat& m, const tevec& w, tevec& fitted) {
    const double ssq = dot(w, w);
    row_products(m, w, fitted);
    double fitted_ssq = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        double others = ssq - w[i] * w[i];
        if (std::abs(others) < 1e-7) others = 0.001;
        fitted[i] /= others;
        fitted_ssq += fitted[i] * fitted[i];
    }
    return fitted_ssq;
}

/// The largest present cell off the diagonal of each row, -1E37 for a row without one.
tevec largest_off_diagonal(const tsmat& m) {
    tevec largest(m.nr(), -1e37);
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (j != i && !m.isna(i, j)) largest[i] = std::max<double>(largest[i], m(i, j));
        }
    }
    return largest;
}

/// Whether |a(i) + sign b(i)| < crit for every i.
bool close_everywhere(const tevec& a, double sign, const tevec& b, double crit) {
    for (int i = 1; i <= a.n(); ++i) {
        if (!(std::abs(a[i] + sign * b[i]) < crit)) return false;
    }
    return true;
}

/// Returns the residual sum of squares over all ordered pairs.
double subtract_factor(tdmat& m, const tevec& loadings) {
    for (int i = 1; i <= m.nr(); ++i) add_multiple(m.row(i), -loadings[i], loadings);
    setdiagonal(m, 0);
    return dot(m.cells(), m.cells());
}

/// The same for a symmetric matrix, whose pairs count once.
double subtract_symmetric_factor(tdmat& m, const tevec& loadings) {
    for_each_mirrored_pair(m, [](double below, double& above) { above = below; });
    return subtract_factor(m, loadings) / 2;
}

}  // namespace

void RescaleToRange(tdmat& m, double lo, double hi, Diagonal diagonal) {
    const auto [least, most] = getminmax(m, diagonal);
    if (most > least && (most > 1 || least < -1)) {
        for (double& x : m.cells()) {
            if (!is_missing(x)) x = lo + (x - least) * (hi - lo) / (most - least);
        }
    }
    setdiagonal(m, hi);
}

Factor ComreyFactor(tdmat m, const ComreyLimits& limits, std::optional<tevec> start) {
    check_square(m);
    setdiagonal(m, 0);
    Factor factor{start ? std::move(*start) : strongest_cells(m)};
    tevec& x = factor.loadings;
    x.reallocsize(m.nr());
    for (int iteration = 1; iteration <= limits.maxiter; ++iteration) {
        checkpoint();
        factor.ssq = dot(x, x);
        const tevec once = refit(m, x);
        factor.converged = agree_within(x, once, limits.tol);
        if (factor.converged) break;
        // Successive fits swing about the solution, so their mean is nearer to it than either.
        const tevec twice = refit(m, once);
        tevec next(x.n());
        for (int i = 1; i <= x.n(); ++i) next[i] = (once[i] + twice[i]) / 2;
        // Fits that grow without bound leave the last loadings that are numbers, unconverged.
        if (!std::isfinite(dot(next, next))) break;
        x = std::move(next);
    }
    return factor;
}

void tminres::execute(const tsmat& agree, tevec& v, double& e) {
    check_square(agree);
    const int n = agree.nr();
    tsmat m = agree;
    for (float& cell : m.cells()) cell = zero_if_missing(cell);
    setdiagonal(m, 0);
    tevec x(n), y(n);
    v = largest_off_diagonal(agree);
    it = 0;
    oppsign = false;
    if (n == 0) {
        e = 0;
        converged = true;
        return;
    }
    double sx = 1;
    e = 1;
    converged = false;
    writememo("Iterations:");
    while (true) {
        checkpoint();
        ++it;
        writememo(" " + std::to_string(it));
        if (e > 1e-7 && sx > 1e-7) {
            // So the squared length of y is the geometric mean of those of x and v.
            const double s = std::sqrt(std::sqrt(sx / e));
            for (int i = 1; i <= n; ++i) y[i] = v[i] * s;
            sx = minres_half_step(m, y, x);
            e = minres_half_step(m, x, v);
        }
        if (close_everywhere(x, 1, v, crit)) {
            oppsign = true;
            break;
        }
        if (close_everywhere(x, -1, v, crit) || it >= maxit || e <= mineigen) break;
    }
    converged = it < maxit;
    writememo("Done!");
}

Factoring ComreyFactoring(tdmat m, int nfactors, const ComreyLimits& limits) {
    const auto subtract = IsSymmetric(m) ? subtract_symmetric_factor : subtract_factor;
    Factoring result{tdmat(m.nr(), 0), {}, std::move(m)};
    for (double residual = 1; result.eigenvalues.n() < nfactors && residual > limits.tol;) {
        const Factor factor = ComreyFactor(result.residuals, limits);
        if (!factor.converged) break;
        storecol(result.loadings, result.eigenvalues.append(factor.ssq), factor.loadings);
        residual = subtract(result.residuals, factor.loadings);
    }
    return result;
}

}  // namespace kovalt

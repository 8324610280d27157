#include "numeric/scaling/minimum_residual.h"

#include <algorithm>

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

/// For each row, the loading that fits it best given all the others; 0 if those are all 0.
tevec refit(const tdmat& m, const tevec& loadings) {
    const double ssq = dot(loadings, loadings);
    tevec fitted(m.nr());
    for (int i = 1; i <= m.nr(); ++i) {
        const double others = ssq - loadings[i] * loadings[i];
        if (others != 0) fitted[i] = dot(m.row(i), loadings) / others;
    }
    return fitted;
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
        for (int i = 1; i <= x.n(); ++i) x[i] = (once[i] + twice[i]) / 2;
    }
    return factor;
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

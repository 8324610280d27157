/*
 * Collects cases one at a time and fits them by least squares through the normal equations. The
 * setup has to come first, since it fixes the number of independents to which each case is cut or
 * padded. The cases are kept after a fit, so more can be added and the fit repeated.
 */
#include "analysis/hypotheses/regression/case_regression.h"

#include <algorithm>

#include "analysis/hypotheses/regression/normal_equations.h"

namespace kovalt {

void tregression::setup(int cases, int variables) {
    n = 0;
    nx = variables;
    cases_.clear();
    cases_.reserve(static_cast<std::size_t>(std::max(cases, 0)));
}

int tregression::addcase(double y, std::span<const float> x) {
    // With nx = 3, the values 1, 2 and y = 5 are stored as 1, 2, missing, 5, and run leaves that
    // case out; surplus values are cut off.
    std::vector<float> values(x.begin(), x.begin() + std::min<std::ptrdiff_t>(nx, std::ssize(x)));
    values.resize(static_cast<std::size_t>(nx), missing_as<float>);
    values.push_back(static_cast<float>(y));
    cases_.push_back(std::move(values));
    return ++n;
}

double tregression::run(tevec& beta) {
    RegressionSums sums(nx);
    nobs = 0;
    for (const auto& values : cases_) {
        if (std::ranges::any_of(values, [](float v) { return is_missing(v); })) continue;
        sums.add(values);
        ++nobs;
    }
    beta = tevec(nx + 1);
    if (nobs == 0) return rsqr = missing;
    const RegressionFit fit = SolveRegressionNormalEquations(sums);
    // The fit holds the constant last and beta holds it first, so each coefficient moves up one
    // place.
    beta[1] = fit.coefficients[nx + 1];
    for (int j = 1; j <= nx; ++j) beta[j + 1] = fit.coefficients[j];
    return rsqr = fit.rsquare;
}

}  // namespace kovalt

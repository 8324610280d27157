#include "numeric/regression/logistic_regression.h"

#include <algorithm>
#include <cmath>

#include "base/statistics.h"
#include "numeric/linear/no_convergence.h"
#include "numeric/linear/products.h"
#include "numeric/regression/scaled_least_squares.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

struct Cases {
    tevec y;
    const tsmat& x;
};

tevec probabilities(const tsmat& x, const tevec& beta) {
    tevec p = MatrixVectorProduct(x, beta);
    for (double& value : p) value = 1 / (1 + std::exp(-value));
    return p;
}

double log_likelihood(const tevec& y, const tevec& p) {
    double sum = 0;
    for (int i = 1; i <= y.n(); ++i) {
        const double likelihood = y[i] > 0 ? p[i] : 1 - p[i];
        if (likelihood > 0) sum += std::log(likelihood);
    }
    return sum;
}

/// What is left of a column's information, against that at the first step, below which the fit no longer moves it:
/// where some cases are fitted ever closer to 0 or 1 (a separation), the weights in that direction fade and the
/// coefficients would grow without end.
constexpr double vanished_information = 1e-7;

/// The information matrix X' diag(p (1 - p)) X, solved as a weighted least squares over its scaled columns; `first`
/// gives the columns' lengths at the first step, or is empty there.
ScaledLeastSquares information(const tsmat& x, int intercept, const std::vector<bool>& constant, tevec p,
                               const tevec& first) {
    for (double& value : p) value *= 1 - value;
    const tdmat products = weighted_cross_products(x, p);
    try {
        if (first.isempty()) return ScaledLeastSquares(products, intercept, constant);
        return {products, intercept, first, vanished_information, constant};
    } catch (const NoConvergence&) {
        throw Error("These data cannot be analyzed as a logistic regression.");
    }
}

tevec gradient(const Cases& cases, const tevec& p) {
    tevec residuals(p.n());
    std::ranges::transform(cases.y, p, residuals.begin(), std::minus());
    return VectorMatrixProduct(residuals, cases.x);
}

/// Whether every case is predicted on its own side of a half. Larger coefficients then always fit better.
bool separates(const tevec& y, const tevec& p) {
    return std::ranges::equal(
        y, p, [](double seen, double chance) { return (seen >= 1 && chance > 0.5) || (seen <= 0 && chance < 0.5); });
}

/// 0 for a coefficient that the data do not determine.
tevec standard_errors(const ScaledLeastSquares& information) {
    const tdmat covariances = information.inverse();
    tevec errors(covariances.nr());
    for (int j = 1; j <= errors.n(); ++j) {
        if (information.kept()[j - 1]) errors[j] = std::sqrt(std::max(covariances(j, j), 0.0));
    }
    return errors;
}

double squared_correlation(const tevec& y, const tevec& p) {
    tcorr pairs;
    for (int i = 1; i <= y.n(); ++i) pairs.addcase(y[i], p[i]);
    const double r = pairs.calc().corr;
    return is_missing(r) ? missing : r * r;
}

}  // namespace

LogisticFit FitLogisticRegression(const tsvec& y, const tsmat& x, const LogisticOptions& options) {
    return LogisticDesign(x, options).fit(y);
}

LogisticDesign::LogisticDesign(const tsmat& x, const LogisticOptions& options)
    : options_(options), rows_(x.selected(Dimension::rows)) {
    const int constants = options.addintercept ? 1 : 0;
    x_ = tsmat(rows_.n(), constants + x.nc(), 1);
    for (int i = 1; i <= rows_.n(); ++i) std::ranges::copy(x.row(rows_[i]), x_.row(i).begin() + constants);
    intercept_ = constant_column(x_);
    constant_ = constant_columns(x_);
    usable_ = std::ranges::all_of(x_.cells(), [](float cell) { return std::isfinite(cell) && !is_missing(cell); });
}

std::vector<bool> LogisticDesign::determined() const {
    return determined_in_design(weighted_cross_products(x_), intercept_, constant_);
}

LogisticFit LogisticDesign::fit(const tsvec& y, const LogisticOptions& options) const {
    if (!usable_) throw Error("These data cannot be analyzed as a logistic regression.");
    Cases cases{tevec(rows_.n()), x_};
    for (int i = 1; i <= rows_.n(); ++i) cases.y[i] = y.at(rows_[i]);
    LogisticFit fit{.beta = tevec(cases.x.nc())};
    tevec p, first;
    bool separated = false;
    do {
        checkpoint();
        p = probabilities(cases.x, fit.beta);
        const ScaledLeastSquares equations = information(cases.x, intercept_, constant_, p, first);
        if (first.isempty()) first = equations.lengths();
        const tevec step = equations.solve(gradient(cases, p));
        std::ranges::transform(fit.beta, step, fit.beta.begin(), std::plus());
        // The steps alone would not tell: they vanish once every fitted probability is 0 or 1.
        separated = separated || separates(cases.y, p);
        fit.convergence =
            !separated && std::ranges::all_of(step, [&](double move) { return std::abs(move) <= options.ftol; });
        fit.se = standard_errors(equations);
    } while (++fit.numit < options.maxit && !fit.convergence);

    fit.loglik = fit.stepped_loglik = log_likelihood(cases.y, p);
    if (fit.convergence && options.needfit) {
        fit.fitted = p = probabilities(cases.x, fit.beta);
        fit.pseudorsq = squared_correlation(cases.y, p);
        fit.loglik = log_likelihood(cases.y, p);
    }
    return fit;
}

}  // namespace kovalt

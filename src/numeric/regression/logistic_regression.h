#pragma once

#include "core/matrix.h"

namespace kovalt {

struct LogisticOptions {
    /// The first coefficient is then that of a constant.
    bool addintercept = false;
    /// Whether to compute the fitted probabilities and the pseudo R-square.
    bool needfit = true;
    int maxit = 20;
    /// The fit has converged when no coefficient moves by more than this.
    double ftol = 0.0001;
};

struct LogisticFit {
    /// If not, the rest describes the last iteration. Perfectly separated data never converge.
    bool convergence = false;
    int numit = 0;
    tevec beta;
    /// 0 for a coefficient that the data do not determine.
    tevec se;
    /// Without the fit step, that of the coefficients before their last move.
    double loglik = 0;
    /// The squared correlation of y with the fitted probabilities.
    double pseudorsq = missing;
    /// For each case, in the order of the selection.
    tevec fitted;
};

/// Regresses the 0/1 values y, indexed by row, on the selected rows of x by Newton-Raphson. Throws Error if the
/// information matrix cannot be decomposed. O(cases nc^2) for each iteration. That matrix is held in single
/// precision, so a column whose mean is hundreds of times its spread must be centred first.
LogisticFit FitLogisticRegression(const tsvec& y, const tsmat& x, const LogisticOptions& options = {});

/// The selected rows of a design, taken once, for fitting many dependents in turn as FitLogisticRegression would.
class LogisticDesign {
public:
    LogisticDesign(const tsmat& x, const LogisticOptions& options);

    /// y is indexed by the rows of the design's matrix.
    [[nodiscard]] LogisticFit fit(const tsvec& y) const { return fit(y, options_); }
    /// With other options of the fit; the intercept is the design's.
    [[nodiscard]] LogisticFit fit(const tsvec& y, const LogisticOptions& options) const;
    /// The number of cases.
    int cases() const { return rows_.n(); }

private:
    LogisticOptions options_;
    tivec rows_;
    tsmat x_;
};

}  // namespace kovalt

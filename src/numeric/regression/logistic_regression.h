#pragma once

#include <vector>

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
    /// That of the coefficients before their last move, with the fit step or without: what fits of one design that
    /// are to be compared give alike.
    double stepped_loglik = 0;
    /// The squared correlation of y with the fitted probabilities.
    double pseudorsq = missing;
    /// For each case, in the order of the selection.
    tevec fitted;
};

/// Regresses the 0/1 values y, indexed by row, on the selected rows of x by Newton-Raphson, each step a least squares
/// over scaled columns (scaled_least_squares.h), so that a column's units do not decide whether it is fitted. O(cases
/// nc^2) for each iteration.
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
    /// For each column of the design, from 0, whether the others determine it (scaled_least_squares.h). O(cases nc^2).
    [[nodiscard]] std::vector<bool> determined() const;

private:
    LogisticOptions options_;
    tivec rows_;
    tsmat x_;
    /// The design's column of ones, about which the information is centred, or 0.
    int intercept_ = 0;
    /// Which columns have the same value in every case (constant_columns).
    std::vector<bool> constant_;
    /// Whether every cell is a finite number.
    bool usable_ = true;
};

}  // namespace kovalt

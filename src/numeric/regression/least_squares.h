#pragma once

#include <string_view>

#include "core/matrix.h"

namespace kovalt {

// Ordinary least squares of y on the columns of x, a row for each case. The caller supplies complete cases, and a
// column of ones if there is to be a constant. Collinear columns share their coefficient. All take O(nr nc^2) and
// throw NoConvergence if X'X cannot be decomposed.
//
// X'X is held in single precision. A column whose mean is hundreds of times its spread, such as a year, cannot be told
// from the constant there and must be centred first. MulLinRegress has no such limit.

struct OlsFit {
    /// Missing if y is constant.
    double rsquare = missing;
    tevec coefficients;
    /// Of the coefficients; missing unless there are more cases than columns.
    tevec variances;
    /// The coefficients in standard deviations of their column and of y; 0 if y is constant.
    tevec standardized;
};

/// R-square and the coefficients.
OlsFit OlsRegression(const tsmat& x, const tevec& y);
/// Also the variances.
OlsFit OlsRegressionWithVariances(const tsmat& x, const tevec& y);
/// Also the standardized coefficients.
OlsFit OlsRegressionStandardized(const tsmat& x, const tevec& y);

/// What is not computed is missing.
struct SandwichTables {
    /// One row: R-square, Adj.Rsq, F, Sig, MSE, SSE, SST.
    tsmat model;
    /// A row for each column of x: Coef, Std.Beta, OLS.SE, Sand.SE, T-stat, Sig.
    tsmat coefficients;
    /// A row for each case: Yhat, Resid.
    tsmat fit;
};

/// With heteroskedasticity-consistent standard errors ("A heteroskedasticity-consistent covariance matrix estimator
/// and a direct test for heteroskedasticity", Econometrica 48, 1980) beside the ordinary ones.
SandwichTables SandwichRegression(const tsmat& x, const tevec& y, std::string_view y_name = "Item");

}  // namespace kovalt

#pragma once

#include <string_view>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

// Ordinary least squares of y on the columns of x, a row for each case. The caller supplies complete cases, and a
// column of ones if there is to be a constant, about which the others are then centred. X'X is summed in double and
// solved by ScaledLeastSquares, so that no column is dropped for its units; collinear columns share their
// coefficient, and the degrees of freedom are the cases less the rank. All take O(nr nc^2) and throw NoConvergence
// where a cell is infinite.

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
    /// For each column of x, from 0, whether the others determine it (scaled_least_squares.h); its errors are missing.
    std::vector<bool> determined;
};

/// With heteroskedasticity-consistent standard errors ("A heteroskedasticity-consistent covariance matrix estimator
/// and a direct test for heteroskedasticity", Econometrica 48, 1980) beside the ordinary ones.
SandwichTables SandwichRegression(const tsmat& x, const tevec& y, std::string_view y_name = "Item");

}  // namespace kovalt

/*
 * Fits y on the columns of x through the normal equations. Design sums X'X and hands it to
 * ScaledLeastSquares, which turns X'y into coefficients and supplies the rank and the inverse. The
 * regressions multiply x by the coefficients and take their sums of squares from what is left of
 * y; variances are the inverse's diagonal times the mean squared error. The missing value marks
 * what cannot be estimated and is carried through to the results.
 */
#include "numeric/regression/least_squares.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/columns.h"
#include "numeric/linear/products.h"
#include "numeric/linear/row_operations.h"
#include "numeric/regression/scaled_least_squares.h"

namespace kovalt {
namespace {

struct SumsOfSquares {
    double sse = 0;
    double sst = 0;
    double rsquare = missing;
    double mse = missing;
};

/// Measured from the first value, so that a constant gives exactly 0 and a large mean costs no digits.
double centred_sum_of_squares(const tevec& y) {
    double sum = 0, squares = 0;
    for (const double value : y) {
        const double deviation = value - y[1];
        sum += deviation;
        squares += deviation * deviation;
    }
    // For 1000001, 1000002, 1000003 the deviations are 0, 1, 2, so this is 5 - 3 * 3 / 3 = 2. The
    // test for an empty vector avoids 0 / 0.
    return y.isempty() ? 0 : squares - sum * sum / y.n();
}

/// The error is summed from the residuals: y'y - b'X'y would magnify the rounding of b, and could turn negative.
SumsOfSquares sums_of_squares(const tevec& y, const tevec& fitted, int predictors) {
    SumsOfSquares sums{.sst = centred_sum_of_squares(y)};
    for (int i = 1; i <= y.n(); ++i) sums.sse += (y[i] - fitted[i]) * (y[i] - fitted[i]);
    // The total is about the mean even when x has no column of ones, so R-square can then fall
    // below 0.
    if (sums.sst > 0) sums.rsquare = 1 - sums.sse / sums.sst;
    // The callers pass the rank, not the number of columns: 10 cases of rank 3 divide by 7.
    // Without spare cases the value stays missing, and so do the variances made from it.
    if (y.n() > predictors) sums.mse = sums.sse / (y.n() - predictors);
    return sums;
}

tevec standard_errors(tevec variances) {
    for (double& value : variances) {
        // The missing mark must pass through unchanged. A variance that rounding left just below 0
        // becomes 0 instead of a NaN.
        if (!is_missing(value)) value = std::sqrt(std::max(value, 0.0));
    }
    return variances;
}

tsmat missing_table(int rows, const tstrvec& columns) {
    tsmat table(rows, columns.n(), missing_as<float>);
    table.cdvn = columns;
    return table;
}

tsmat model_table(const SumsOfSquares& sums) {
    tsmat table = missing_table(1, {"R-square", "Adj.Rsq", "F", "Sig", "MSE", "SSE", "SST"});
    setvbcn(table, 1, "R-square", sums.rsquare);
    setvbcn(table, 1, "MSE", sums.mse);
    setvbcn(table, 1, "SSE", sums.sse);
    setvbcn(table, 1, "SST", sums.sst);
    return table;
}

/// bread meat bread, of symmetric matrices.
tdmat sandwich(const tdmat& bread, const tdmat& meat) {
    const int p = bread.nr();
    tdmat half(p, p), whole(p, p);
    for (int i = 1; i <= p; ++i) {
        // Rows of the second factor stand in for its columns, which holds only because both
        // matrices are symmetric.
        for (int j = 1; j <= p; ++j) half(i, j) = dot(bread.row(i), meat.row(j));
    }
    for (int i = 1; i <= p; ++i) {
        for (int j = 1; j <= p; ++j) whole(i, j) = dot(half.row(i), bread.row(j));
    }
    return whole;
}

/// The diagonal of a covariance matrix times a factor, missing where the factor is or where `tested` says no.
tevec tested_diagonal(const tdmat& m, double factor, const std::vector<bool>& tested) {
    tevec diagonal(m.nr(), missing);
    for (int j = 1; j <= m.nr() && !is_missing(factor); ++j) {
        // The flags count from 0, the matrix from 1.
        if (tested[j - 1]) diagonal[j] = factor * m(j, j);
    }
    return diagonal;
}

/// The normal equations of the columns of x, about the means of a column of ones where there is one.
struct Design {
    explicit Design(const tsmat& x)
        : intercept(constant_column(x)),
          constant(constant_columns(x)),
          products(weighted_cross_products(x)),
          equations(ScaledLeastSquares(products, intercept, constant)) {}

    std::vector<bool> determined() const { return determined_in_design(products, intercept, constant); }
    /// Whether each column is tested: not one that the others determine.
    std::vector<bool> tested() const {
        std::vector<bool> tested = determined();
        tested.flip();
        return tested;
    }

    // Members are initialized in the order of declaration, and the equations are built from the
    // three above them, so they must stay last.
    int intercept;
    std::vector<bool> constant;
    tdmat products;
    ScaledLeastSquares equations;
};

}  // namespace

OlsFit OlsRegression(const tsmat& x, const tevec& y) {
    const Design design(x);
    tevec b = design.equations.solve(VectorMatrixProduct(y, x));
    // Initializers in braces run from left to right, so the fitted values are computed from b
    // before the next one moves it away.
    return {.rsquare = sums_of_squares(y, MatrixVectorProduct(x, b), design.equations.rank()).rsquare,
            .coefficients = std::move(b)};
}

OlsFit OlsRegressionWithVariances(const tsmat& x, const tevec& y) {
    const Design design(x);
    tevec b = design.equations.solve(VectorMatrixProduct(y, x));
    const SumsOfSquares sums = sums_of_squares(y, MatrixVectorProduct(x, b), design.equations.rank());
    return {.rsquare = sums.rsquare,
            .coefficients = std::move(b),
            .variances = tested_diagonal(design.equations.inverse(), sums.mse, design.tested())};
}

OlsFit OlsRegressionStandardized(const tsmat& x, const tevec& y) {
    OlsFit fit = OlsRegression(x, y);
    fit.standardized = tevec(x.nc());
    const double sst = centred_sum_of_squares(y);
    // A constant y ends the loop before its first pass, which leaves the zeros and avoids a
    // division by 0.
    for (int j = 1; j <= x.nc() && sst > 0; ++j) {
        // The ratio of the sums of squares equals that of the variances, as the number of cases
        // cancels. A coefficient of 2 with sums 9 for the column and 36 for y gives 2 * sqrt(0.25)
        // = 1.
        fit.standardized[j] =
            fit.coefficients[j] * std::sqrt(centred_sum_of_squares(extractcolumn<double>(x, j)) / sst);
    }
    return fit;
}

SandwichTables SandwichRegression(const tsmat& x, const tevec& y, std::string_view y_name) {
    const Design design(x);
    const tevec b = design.equations.solve(VectorMatrixProduct(y, x));
    const tevec fitted = MatrixVectorProduct(x, b);
    tevec residuals(y.n());
    std::ranges::transform(y, fitted, residuals.begin(), std::minus());
    const SumsOfSquares sums = sums_of_squares(y, fitted, design.equations.rank());
    const tdmat inverse = design.equations.inverse();
    // A copy, since the residuals themselves go into the fit table below. Used as case weights,
    // the squares make X' diag(e^2) X, the middle of the sandwich.
    tevec squares = residuals;
    for (double& value : squares) value *= value;

    SandwichTables tables{
        .model = model_table(sums),
        .coefficients = missing_table(x.nc(), {"Coef", "Std.Beta", "OLS.SE", "Sand.SE", "T-stat", "Sig"}),
        .determined = design.determined()};
    const std::vector<bool> tested = design.tested();
    tables.coefficients.title = fmt::format("Dependent var is {}", y_name);
    tables.coefficients.rdvn = x.cdvn;
    storevariable(tables.coefficients, "Coef", b);
    storevariable(tables.coefficients, "OLS.SE", standard_errors(tested_diagonal(inverse, sums.mse, tested)));
    // The factor is 1 because the squared residuals already carry the scale of the error. These
    // errors therefore do not depend on the mean squared error and are still given when there are
    // no spare cases, where OLS.SE is missing.
    storevariable(tables.coefficients, "Sand.SE",
                  standard_errors(tested_diagonal(sandwich(inverse, weighted_cross_products(x, squares)), 1, tested)));
    appendcol(tables.fit, "Yhat", fitted);
    appendcol(tables.fit, "Resid", residuals);
    return tables;
}

}  // namespace kovalt

#include "numeric/regression/least_squares.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/columns.h"
#include "numeric/linear/products.h"
#include "numeric/linear/svd_solve.h"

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
    return y.isempty() ? 0 : squares - sum * sum / y.n();
}

/// The error is summed from the residuals: y'y - b'X'y would magnify the rounding of b, and could turn negative.
SumsOfSquares sums_of_squares(const tevec& y, const tevec& fitted, int predictors) {
    SumsOfSquares sums{.sst = centred_sum_of_squares(y)};
    for (int i = 1; i <= y.n(); ++i) sums.sse += (y[i] - fitted[i]) * (y[i] - fitted[i]);
    if (sums.sst > 0) sums.rsquare = 1 - sums.sse / sums.sst;
    if (y.n() > predictors) sums.mse = sums.sse / (y.n() - predictors);
    return sums;
}

/// The diagonal of a covariance matrix times a factor, which may be missing.
tevec scaled_diagonal(const tsmat& m, double factor) {
    tevec diagonal(m.nr(), missing);
    for (int j = 1; j <= m.nr() && !is_missing(factor); ++j) diagonal[j] = factor * m(j, j);
    return diagonal;
}

tevec standard_errors(tevec variances) {
    for (double& value : variances) {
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

tsmat sandwich_covariances(const tsmat& x, const tsmat& bread, tevec residuals) {
    for (double& value : residuals) value *= value;
    return MatrixProduct(MatrixProduct(bread, weighted_cross_products(x, residuals)), bread);
}

}  // namespace

OlsFit OlsRegression(const tsmat& x, const tevec& y) {
    tevec b = RegressionCoefficientsSvd(y, x);
    return {.rsquare = sums_of_squares(y, MatrixVectorProduct(x, b), x.nc()).rsquare, .coefficients = std::move(b)};
}

OlsFit OlsRegressionWithVariances(const tsmat& x, const tevec& y) {
    const Svd normal = SingularValueDecompose(ColumnCrossProducts(x));
    tevec b = SvdBackSubstitute(normal, VectorMatrixProduct(y, x));
    const SumsOfSquares sums = sums_of_squares(y, MatrixVectorProduct(x, b), x.nc());
    return {.rsquare = sums.rsquare,
            .coefficients = std::move(b),
            .variances = scaled_diagonal(PseudoInverseFromSvd(normal), sums.mse)};
}

OlsFit OlsRegressionStandardized(const tsmat& x, const tevec& y) {
    OlsFit fit = OlsRegression(x, y);
    fit.standardized = tevec(x.nc());
    const double sst = centred_sum_of_squares(y);
    for (int j = 1; j <= x.nc() && sst > 0; ++j) {
        fit.standardized[j] =
            fit.coefficients[j] * std::sqrt(centred_sum_of_squares(extractcolumn<double>(x, j)) / sst);
    }
    return fit;
}

SandwichTables SandwichRegression(const tsmat& x, const tevec& y, std::string_view y_name) {
    const tsmat inverse = PseudoInverse(ColumnCrossProducts(x));
    const tevec b = MatrixVectorProduct(inverse, VectorMatrixProduct(y, x));
    const tevec fitted = MatrixVectorProduct(x, b);
    tevec residuals(y.n());
    std::ranges::transform(y, fitted, residuals.begin(), std::minus());
    const SumsOfSquares sums = sums_of_squares(y, fitted, x.nc());

    SandwichTables tables{
        .model = model_table(sums),
        .coefficients = missing_table(x.nc(), {"Coef", "Std.Beta", "OLS.SE", "Sand.SE", "T-stat", "Sig"})};
    tables.coefficients.title = fmt::format("Dependent var is {}", y_name);
    tables.coefficients.rdvn = x.cdvn;
    storevariable(tables.coefficients, "Coef", b);
    storevariable(tables.coefficients, "OLS.SE", standard_errors(scaled_diagonal(inverse, sums.mse)));
    storevariable(tables.coefficients, "Sand.SE",
                  standard_errors(scaled_diagonal(sandwich_covariances(x, inverse, residuals), 1)));
    appendcol(tables.fit, "Yhat", fitted);
    appendcol(tables.fit, "Resid", residuals);
    return tables;
}

}  // namespace kovalt

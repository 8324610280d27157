#pragma once

#include <string>
#include <vector>

#include "support/matrices.h"

namespace kovalt::test {

// One table of fits whose independents differ in their units or are nearly or exactly collinear, for every regression
// of the program to run, and the least squares and logistic fits in double precision to hold them to.

struct ScaleCase {
    std::string name;
    /// Each independent's cells, a column for each: x1, x2 and, in the collinear cases, x3 nearly or exactly x1. Each
    /// cell is a single-precision number.
    std::vector<std::vector<double>> x;
    /// A dependent on x1 and x2 with noise, and a 0/1 one drawn from a logistic model on them.
    std::vector<double> y, binary;
    /// Whether x3 keeps no more than 1E-10 of its sum of squares once x1 is partialled out, so that x1 and x3 are
    /// what the others determine.
    bool collinear = false;
};

/// The table, each case with `cases` cases: x2 in units of 1E-6, 1E-3, 1, 1E3 and 1E6, and x2 about 1E5, a hundred
/// thousand times its spread; x3 = x1 + 1E-3 or 1E-6 times noise; and x3 a copy of x1.
[[nodiscard]] std::vector<ScaleCase> scale_cases(int cases);

/// Least squares of y on the columns of x and a constant in double precision by a QR decomposition with column
/// pivoting: the coefficients, then the intercept.
[[nodiscard]] std::vector<double> reference_least_squares(const std::vector<std::vector<double>>& x,
                                                          const std::vector<double>& y);
/// The logistic regression of the 0/1 y on the columns and a constant by Newton's method in double precision, each
/// step a QR least squares: the coefficients, then the intercept.
[[nodiscard]] std::vector<double> reference_logistic(const std::vector<std::vector<double>>& x,
                                                     const std::vector<double>& y);
/// The intercept plus the coefficients times the columns, for each case.
[[nodiscard]] std::vector<double> predictions(const std::vector<std::vector<double>>& x, const std::vector<double>& b);

/// Checks coefficients that a regression gave for the case (those of its columns, then the intercept) against the
/// reference fit: where x3 is collinear with x1, their sum against that of x1 in the fit without x3. Each agrees within
/// 1e-4 of its size plus what moves the dependent (its standard deviation, or 1 for log-odds) by 1e-4 over a
/// standard deviation of its column.
[[nodiscard]] testing::AssertionResult agree_with_reference(const ScaleCase& c, const std::vector<double>& got,
                                                            bool logistic);

/// Checks predictions of y, one a case, against those of the reference fit: within 1e-4 of their size plus y's
/// standard deviation.
[[nodiscard]] testing::AssertionResult predict_as_reference(const ScaleCase& c, const std::vector<double>& got);

/// The cases as the cells off the diagonal of n-node matrices, row after row, where n (n - 1) is their number; the
/// diagonal holds `diagonal`.
[[nodiscard]] Rows off_diagonal(const std::vector<double>& cells, double diagonal = 0);
/// The cases as rows, a column for each.
[[nodiscard]] Rows as_rows(const std::vector<std::vector<double>>& columns);

}  // namespace kovalt::test

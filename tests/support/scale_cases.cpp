/*
 * Builds a table of regression problems that are hard on the arithmetic and checks a program's
 * answers against fits made here in double precision. scale_cases draws one set of random numbers
 * and shapes it into the cases, which differ in units, origin and a third column. The two checkers
 * take a case with the program's coefficients or predictions, refit it with Eigen and compare
 * within a tolerance scaled to the data. Throughout, the intercept comes last, after the
 * coefficients in column order.
 */
#include "support/scale_cases.h"

#include <cmath>
#include <cstdint>

#include <Eigen/Dense>
#include <fmt/format.h>

namespace kovalt::test {
namespace {

/// The same numbers on every machine: a linear congruential generator and Box and Muller's transform.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    double uniform() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 53 bits plus a half, over 2^53: the result is never 0, so the logarithm in
        // normal() stays finite.
        return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;
    }
    // Uses up two uniforms, radius first. Separate statements fix that order, on which the
    // reproducible numbers depend.
    double normal() {
        const double radius = std::sqrt(-2 * std::log(uniform()));
        return radius * std::cos(6.283185307179586 * uniform());
    }

private:
    std::uint64_t state_;
};

// Rounds through float, so that the reference fits see the same cells as a program that stores
// singles.
double single(double x) { return static_cast<float>(x); }

Eigen::MatrixXd design(const std::vector<std::vector<double>>& x) {
    const auto n = static_cast<Eigen::Index>(x.front().size());
    const auto p = static_cast<Eigen::Index>(x.size());
    Eigen::MatrixXd a(n, p + 1);
    for (Eigen::Index j = 0; j < p; ++j) {
        for (Eigen::Index i = 0; i < n; ++i) a(i, j) = x[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
    }
    a.col(p).setOnes();
    return a;
}

std::vector<double> as_vector(const Eigen::VectorXd& v) { return {v.data(), v.data() + v.size()}; }

// Divides by n - 1, so it needs at least two values.
double standard_deviation(const std::vector<double>& v) {
    double sum = 0, squares = 0;
    for (const double value : v) sum += value;
    const double mean = sum / static_cast<double>(v.size());
    for (const double value : v) squares += (value - mean) * (value - mean);
    return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

/// The fit that the case's determined part gives: without x3 where it is collinear with x1.
std::vector<std::vector<double>> determined_columns(const ScaleCase& c) {
    // With x3 left in, the split of the slope between x1 and x3 would hang on rounding, and no
    // reference could be held to it.
    return c.collinear ? std::vector{c.x[0], c.x[1]} : c.x;
}

}  // namespace

std::vector<ScaleCase> scale_cases(int cases) {
    const auto n = static_cast<std::size_t>(cases);
    Draws draws(20260101);
    std::vector<double> x1(n), x2(n), noise(n), wobble(n), chance(n);
    // Drawing row by row takes nine uniforms a row, two for each normal and one for chance, so a
    // longer table begins with the same draws as a shorter one. Reordering the draws changes the
    // whole table.
    for (std::size_t i = 0; i < n; ++i) {
        x1[i] = draws.normal(), x2[i] = draws.normal(), noise[i] = draws.normal(), wobble[i] = draws.normal();
        chance[i] = draws.uniform();
    }
    // A negative `near` leaves x3 out, while 0 makes it an exact copy of x1. The draws are shared,
    // so the cases differ by their arguments and not by chance.
    const auto make = [&](std::string name, double unit, double near, bool collinear, double origin = 0) {
        ScaleCase c{.name = std::move(name), .collinear = collinear};
        std::vector<double> a(n), b(n);
        for (std::size_t i = 0; i < n; ++i) a[i] = single(x1[i]), b[i] = single(origin + x2[i] * unit);
        c.x = {a, b};
        if (near >= 0) {
            std::vector<double> copy(n);
            for (std::size_t i = 0; i < n; ++i) copy[i] = single(a[i] + near * wobble[i]);
            c.x.push_back(copy);
        }
        for (std::size_t i = 0; i < n; ++i) {
            // In the collinear cases the dependents lean on x3 as well, so that its coefficient is no accident.
            const double leaning = c.x.size() > 2 ? 0.5 * c.x[2][i] : 0;
            // Takes unit and origin off the rounded cell, not from x2, so that y follows what the
            // regression is given. With origin 1E5, an x2 of 0.123 is stored as 100000.125, and
            // 0.125 goes into y.
            const double second = (b[i] - origin) / unit;
            c.y.push_back(single(1.5 + 2 * a[i] - 3 * second + leaning + noise[i]));
            const double odds = 0.3 + 0.9 * a[i] - 0.7 * second + leaning;
            c.binary.push_back(chance[i] < 1 / (1 + std::exp(-odds)) ? 1 : 0);
        }
        return c;
    };
    return {
        make("x2 in units of 1E-6", 1e-6, -1, false),
        make("x2 in units of 1E-3", 1e-3, -1, false),
        make("x2 in units of 1", 1, -1, false),
        make("x2 in units of 1E3", 1e3, -1, false),
        make("x2 in units of 1E6", 1e6, -1, false),
        make("x2 far from 0, 1E5 + x2", 1, -1, false, 1e5),
        make("x3 = x1 + 1E-3 noise", 1, 1e-3, false),
        make("x3 = x1 + 1E-6 noise", 1, 1e-6, true),
        make("x3 = x1", 1, 0, true),
    };
}

std::vector<double> reference_least_squares(const std::vector<std::vector<double>>& x, const std::vector<double>& y) {
    const Eigen::VectorXd target = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<Eigen::Index>(y.size()));
    // Works on the design itself, since forming the normal equations would square its condition
    // number, which is already large for columns in units of 1E-6 or 1E6.
    return as_vector(design(x).colPivHouseholderQr().solve(target));
}

std::vector<double> reference_logistic(const std::vector<std::vector<double>>& x, const std::vector<double>& y) {
    const Eigen::MatrixXd a = design(x);
    const Eigen::VectorXd target = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<Eigen::Index>(y.size()));
    Eigen::VectorXd b = Eigen::VectorXd::Zero(a.cols());
    for (int step = 0; step < 100; ++step) {
        const Eigen::VectorXd p = (1 + (-(a * b)).array().exp()).inverse().matrix();
        // These are square roots of p (1 - p), because least squares squares them again. In the
        // first step b is 0, so p and the weight are 0.5; a case with y = 1 has the working
        // residual 0.5 / 0.25 = 2 and enters the solve as 1.
        const Eigen::VectorXd weights = (p.array() * (1 - p.array())).sqrt().matrix();
        // The Newton step is the weighted least squares of the working residuals.
        const Eigen::VectorXd residuals = ((target - p).array() / weights.array().square()).matrix();
        const Eigen::VectorXd move =
            (weights.asDiagonal() * a).colPivHouseholderQr().solve((weights.array() * residuals.array()).matrix());
        b += move;
        // Stops once no coefficient moves by more than about 1e-13 of its own size, which suits
        // slopes of very different magnitude. After 100 steps the last estimate is returned
        // regardless.
        if (((move.array().abs()) <= 1e-13 * (b.array().abs() + 1e-300)).all()) break;
    }
    return as_vector(b);
}

std::vector<double> predictions(const std::vector<std::vector<double>>& x, const std::vector<double>& b) {
    std::vector<double> fitted(x.front().size(), b.back());
    for (std::size_t j = 0; j < x.size(); ++j) {
        for (std::size_t i = 0; i < fitted.size(); ++i) fitted[i] += b[j] * x[j][i];
    }
    return fitted;
}

testing::AssertionResult agree_with_reference(const ScaleCase& c, const std::vector<double>& got, bool logistic) {
    const std::vector<std::vector<double>> columns = determined_columns(c);
    const std::vector<double> reference =
        logistic ? reference_logistic(columns, c.binary) : reference_least_squares(columns, c.y);
    if (got.size() != c.x.size() + 1) return testing::AssertionFailure() << got.size() << " coefficients";
    std::vector<double> seen(got.begin(), got.end());
    // As x3 is x1 or nearly so, only the sum of their slopes is determined: 2 and 0.5 pass as well
    // as 2.5 and 0. The intercept moves from index 3 to 2, in line with the reference fit on two
    // columns.
    if (c.collinear) seen = {got[0] + got[2], got[1], got[3]};
    const double spread = logistic ? 1 : standard_deviation(c.y);
    testing::AssertionResult result = testing::AssertionSuccess();
    for (std::size_t j = 0; j < seen.size(); ++j) {
        // A slope's slack grows as its column's spread shrinks. For x2 in units of 1E-6 the slope
        // is near -3E6 and the spread of y nearly 4, so several hundred either way is allowed. The
        // last entry, the intercept, has no column and takes the spread itself.
        const double per_unit = j < columns.size() ? spread / standard_deviation(columns[j]) : spread;
        const double within = 1e-4 * (std::abs(reference[j]) + per_unit);
        // Written as a negated <= so that a NaN coefficient fails too.
        if (!(std::abs(seen[j] - reference[j]) <= within)) {
            result = testing::AssertionFailure();
            result << fmt::format("coefficient {} is {}, where the reference gives {}; ", j + 1, seen[j], reference[j]);
        }
    }
    return result;
}

testing::AssertionResult predict_as_reference(const ScaleCase& c, const std::vector<double>& got) {
    // Fitted values hardly depend on how x1 and x3 share a slope, so the fit without x3 serves
    // here as well.
    const std::vector<std::vector<double>> columns = determined_columns(c);
    const std::vector<double> reference = predictions(columns, reference_least_squares(columns, c.y));
    if (got.size() != reference.size()) return testing::AssertionFailure() << got.size() << " predictions";
    const double spread = standard_deviation(c.y);
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!(std::abs(got[i] - reference[i]) <= 1e-4 * (std::abs(reference[i]) + spread))) {
            return testing::AssertionFailure()
                   << fmt::format("case {} is predicted {}, where the reference gives {}", i + 1, got[i], reference[i]);
        }
    }
    return testing::AssertionSuccess();
}

// Finds the smallest n with room for the cells: 6 give n = 3, and none give a single diagonal
// cell. A number that does not fit, such as 7, leads to n = 4, which wants 12, and at() throws.
Rows off_diagonal(const std::vector<double>& cells, double diagonal) {
    std::size_t n = 1;
    while (n * (n - 1) < cells.size()) ++n;
    Rows m(n, std::vector<double>(n, diagonal));
    for (std::size_t i = 0, at = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j) m[i][j] = cells.at(at++);
        }
    }
    return m;
}

// Needs at least one column, and the first one's length sets the number of rows.
Rows as_rows(const std::vector<std::vector<double>>& columns) {
    Rows rows(columns.front().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const auto& column : columns) rows[i].push_back(column[i]);
    }
    return rows;
}

}  // namespace kovalt::test

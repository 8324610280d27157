#pragma once

#include <vector>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Least squares through the correlation matrix, tested by shuffling the dependent values over the cases.

struct StandardizedFit {
    /// For each independent.
    tevec beta;
    double rsquare;
};

/// The cases of a regression, none of them missing a value: a column for each independent, then the dependent.
class RegressionCases {
public:
    explicit RegressionCases(tsmat cases);

    const tsmat& values() const { return cases_; }
    int n() const { return cases_.nr(); }
    int independents() const { return cases_.nc() - 1; }
    int dependent() const { return cases_.nc(); }
    double mean(int variable) const { return means_[variable]; }
    /// The root of the sum of the squared deviations.
    double spread(int variable) const { return spreads_[variable]; }

    bool has_constant_independent() const;
    /// For each independent, from 0, whether the others determine it (collinearity.h).
    [[nodiscard]] std::vector<bool> determined_independents() const;
    /// Labelled like the columns. A constant variable correlates 0 with every other.
    [[nodiscard]] tdmat correlations() const;
    /// The fit when case q gets the dependent value of case order[q]. O(n x independents).
    [[nodiscard]] StandardizedFit fit(const tdmat& inverse, const tivec& order) const;

private:
    tsmat cases_;
    tdvec means_, spreads_;
    /// A row for each variable: its deviations, scaled to the length 1, so that a dot product is a correlation.
    tdmat directions_;
};

struct InvertedCorrelations {
    /// The last row and column still hold the correlations with the dependent.
    tdmat inverse;
    double determinant;
};

/// Inverts the block of the independents. Throws Error if they are collinear: if the others determine one of them, as
/// `determined` tells, or rounding would swamp the inverse.
[[nodiscard]] InvertedCorrelations invert_independents(tdmat correlations, const std::vector<bool>& determined = {});

struct NodeRegression : StandardizedFit {
    /// Unstandardized, the intercept last.
    tevec b;
    double adjusted_rsquare;
    /// Missing for a perfect fit.
    double f;
};

/// Needs an independent, none that is constant, and more cases than variables.
[[nodiscard]] NodeRegression node_regression(const RegressionCases& cases, const tdmat& inverse);

/// Shares of the permutations, in which ties count; missing if there were none.
struct NodeRegressionTest {
    struct Proportions {
        double as_large, as_small, as_extreme;
    };
    /// For each independent.
    tvec<Proportions> coefficients;
    double rsquare_probability;
};

[[nodiscard]] NodeRegressionTest test_node_regression(const RegressionCases& cases, const tdmat& inverse,
                                                      int permutations, int seed,
                                                      SystemGenerator& generator = system_generator);

/// A row for each case: Dependent, Predicted, Residual.
[[nodiscard]] tsmat predicted_values(const RegressionCases& cases, const tevec& b);

}  // namespace kovalt

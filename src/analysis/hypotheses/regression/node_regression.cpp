/*
 * Fits a least squares regression from correlations and tests it by permutation. The constructor
 * turns each variable into a centred row of length 1, from which the correlations come as dot
 * products; their inverted block of independents then serves both the fit and the test. Shuffling
 * the dependent changes neither that block nor the means and spreads, so one inversion is enough
 * for all the permutations.
 */
#include "analysis/hypotheses/regression/node_regression.h"

#include "analysis/hypotheses/regression/collinearity.h"
#include "base/random.h"
#include "core/columns.h"
#include "core/shuffle.h"
#include "numeric/linear/inversion.h"
#include "numeric/linear/row_operations.h"
#include "numeric/significance/permutation_test.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// On the scale of correlations, a difference up to this is rounding.
constexpr double rounding = 1e-12;

/// The largest variance inflation factor, by which the inverse magnifies rounding.
double inflation(const tdmat& inverse) {
    // The last row and column belong to the dependent and are skipped. Two independents that
    // correlate 0.9 give 1 / (1 - 0.81), about 5.3; uncorrelated ones give 1.
    double largest = 1;
    for (int i = 1; i < inverse.nr(); ++i) largest = std::max(largest, inverse(i, i));
    return largest;
}

}  // namespace

// The sizes are read from the member `cases_`, which is declared before `directions_` and so
// already filled, while the parameter has been moved from. The values 1, 2, 3 give the mean 2, the
// spread 1.414 and the direction -0.707, 0, 0.707.
RegressionCases::RegressionCases(tsmat cases) : cases_(std::move(cases)), directions_(cases_.nc(), cases_.nr()) {
    for (int v = 1; v <= dependent(); ++v) {
        const tdvec column = extractcolumn<double>(cases_, v);
        const double mean = statistics_of(column).mean;
        const auto direction = directions_.row(v);
        std::ranges::transform(column, direction.begin(), [&](double x) { return x - mean; });
        means_.append(mean);
        spreads_.append(euclidean_length(direction));
        // A constant variable keeps its row of zeros; dividing by its spread would turn the row
        // into NaN.
        if (spread(v) > 0) divide_by(direction, spread(v));
    }
}

bool RegressionCases::has_constant_independent() const {
    return std::ranges::any_of(std::span(spreads_).first(independents()), [](double spread) { return !(spread > 0); });
}

std::vector<bool> RegressionCases::determined_independents() const {
    RegressionSums sums(independents());
    for (int q = 1; q <= n(); ++q) sums.add(cases_.row(q));
    return kovalt::determined_independents(sums);
}

tdmat RegressionCases::correlations() const {
    // Starting from 1 settles the diagonal, so the loops fill just the pairs below it and mirror
    // them.
    tdmat r(dependent(), dependent(), 1);
    r.title = "CORRELATION MATRIX";
    r.rdvn = r.cdvn = cases_.cdvn;
    for (int v = 2; v <= dependent(); ++v) {
        checkpoint(v - 1, dependent());
        for (int w = 1; w < v; ++w) r(v, w) = r(w, v) = dot(directions_.row(v), directions_.row(w));
    }
    return r;
}

// With r the correlations of the independents with the reordered dependent, beta is the inverse
// times r, and R-square is beta times r. For uncorrelated independents with r = (0.6, 0.3), beta
// equals r and R-square is 0.36 + 0.09 = 0.45. The cap at 1 takes off what rounding adds to a
// perfect fit.
StandardizedFit RegressionCases::fit(const tdmat& inverse, const tivec& order) const {
    tdvec y(n());
    for (int q = 1; q <= n(); ++q) y[q] = directions_(dependent(), order[q]);
    tevec r(independents()), beta(independents());
    for (int i = 1; i <= independents(); ++i) r[i] = dot(directions_.row(i), y);
    for (int i = 1; i <= independents(); ++i) beta[i] = dot(r, inverse.row(i));
    const double rsquare = std::min(dot(beta, r), 1.0);
    return {std::move(beta), rsquare};
}

InvertedCorrelations invert_independents(tdmat correlations, const std::vector<bool>& determined) {
    // Leaving out the last row and column keeps the dependent from entering the inverse. The
    // parameter is a copy, so the caller's correlations survive.
    const double determinant = GaussJordanInvert(correlations, correlations.nr() - 1);
    // Rounding may leave a tiny positive pivot where the true one is zero.
    if (inflation(correlations) * rounding > 1 || std::ranges::find(determined, true) != determined.end())
        throw Error("Error: Pivot cell is zero.");
    correlations.title = "INVERSE OF CORRELATION MATRIX";
    return {std::move(correlations), determinant};
}

NodeRegression node_regression(const RegressionCases& cases, const tdmat& inverse) {
    const int p = cases.independents(), y = cases.dependent();
    NodeRegression result{cases.fit(inverse, one2n(cases.n()))};
    double intercept = cases.mean(y);
    for (int i = 1; i <= p; ++i) {
        // Undoes the scaling: a beta of 0.5 with spreads of 10 for the dependent and 2 for the
        // independent gives 2.5. With means of 20 and 4 the intercept is then 20 - 2.5 * 4 = 10.
        result.b.append(result.beta[i] * cases.spread(y) / cases.spread(i));
        intercept -= result.b[i] * cases.mean(i);
    }
    result.b.append(intercept);

    const double unexplained = 1 - result.rsquare;
    // Must be above zero, as must p, because both are divisors below. With 23 cases, 2
    // independents and an R-square of 0.5, freedom is 20, the adjusted R-square 0.45 and F 10.
    const double freedom = cases.n() - p - 1;
    result.adjusted_rsquare = result.rsquare - unexplained * p / freedom;
    result.f = unexplained > rounding ? result.rsquare * freedom / (unexplained * p) : missing;
    return result;
}

NodeRegressionTest test_node_regression(const RegressionCases& cases, const tdmat& inverse, int permutations, int seed,
                                        SystemGenerator& generator) {
    // The order is R-square, then each beta followed by its magnitude; the loop over the tallies
    // below relies on it.
    const auto statistics = [&](const tivec& order) {
        const StandardizedFit fit = cases.fit(inverse, order);
        std::vector<double> values{fit.rsquare};
        for (const double beta : fit.beta) values.insert(values.end(), {beta, std::abs(beta)});
        return values;
    };
    generator.seed(static_cast<std::uint32_t>(seed));
    // The tolerance grows with the inflation, so that ties blurred by a badly conditioned inverse
    // still count as ties. It leaves its floor of 1e-12 once the inflation passes 1000.
    const PermutationPlan plan{.count = permutations,
                               .rule = {.tolerance = std::max(rounding, 1e-15 * inflation(inverse))}};
    // The seed 0 is an ordinary one here.
    const auto shuffle = [&](tivec& order) { swap_each_with_any(order, generator); };
    const auto tallies = permutation_test(cases.n(), plan, shuffle, statistics);

    NodeRegressionTest test{.rsquare_probability = tallies.front().share_as_large()};
    // Two independents give five tallies, read as the pairs 1, 2 and 3, 4. The upper tail of the
    // magnitude is the two-sided share.
    for (std::size_t k = 1; k < tallies.size(); k += 2) {
        const PermutationTally &beta = tallies[k], &magnitude = tallies[k + 1];
        test.coefficients.append({beta.share_as_large(), beta.share_as_small(), magnitude.share_as_large()});
    }
    return test;
}

tsmat predicted_values(const RegressionCases& cases, const tevec& b) {
    tsmat table(cases.n(), 3);
    table.title = "Actual, Predicted and Residual Values";
    table.rdvn = cases.values().rdvn;
    table.cdvn = {"Dependent", "Predicted", "Residual"};
    for (int q = 1; q <= cases.n(); ++q) {
        const auto values = cases.values().row(q);
        // The intercept stands in `b` at the index that the dependent has among the columns.
        const double predicted = dot(values.first(cases.independents()), b) + b[cases.dependent()];
        copyvec2row(table, q, std::array<double, 3>{values.back(), predicted, values.back() - predicted});
    }
    return table;
}

}  // namespace kovalt

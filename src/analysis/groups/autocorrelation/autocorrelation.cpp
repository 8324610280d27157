#include "analysis/groups/autocorrelation/autocorrelation.h"

#include "core/columns.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "numeric/linear/row_operations.h"
#include "numeric/random/permutations.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {
namespace {

/// Values that differ by no more than this share of their scale differ by rounding alone.
constexpr double rounding = 1e-12;

tivec complete_rows(const tsmat& attributes) {
    tivec rows;
    for (int i = 1; i <= attributes.nr(); ++i) {
        if (std::ranges::all_of(attributes.row(i), is_valid_case)) rows.append(i);
    }
    return rows;
}

/// Each column is first measured from its first value, so that whole numbers far from zero lose no digits to the mean
/// and equal arrangements still give equal sums.
void center_columns(tdmat& values) {
    for (int k = 1; k <= values.nc() && values.nr() > 0; ++k) {
        const double origin = values(1, k);
        for (int i = 1; i <= values.nr(); ++i) values(i, k) -= origin;
        const double mean = statistics_of(extractcolumn<double>(values, k)).mean;
        for (int i = 1; i <= values.nr(); ++i) values(i, k) -= mean;
    }
}

double squared_distance(std::span<const double> a, std::span<const double> b) {
    double sum = 0;
    for (std::size_t k = 0; k < a.size(); ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

tdmat proximities_of(const tdmat& values, Autocorrelation method) {
    tdmat proximities(values.nr(), values.nr());
    for (int i = 1; i <= values.nr(); ++i) {
        for (int j = 1; j <= values.nr(); ++j) {
            const auto a = values.row(i), b = values.row(j);
            proximities(i, j) = method == Autocorrelation::geary ? squared_distance(a, b) : dot(a, b);
        }
    }
    return proximities;
}

/// The proximities among some of n nodes, in a matrix of all n.
tsmat among_all_nodes(const tdmat& proximities, const tivec& nodes, int n, Autocorrelation method) {
    tsmat all(n, n, missing_as<float>);
    for (int i = 1; i <= nodes.n(); ++i) {
        for (int j = 1; j <= nodes.n(); ++j) all(nodes[i], nodes[j]) = static_cast<float>(proximities(i, j));
    }
    if (method == Autocorrelation::geary) setdiagonal(all, 0);
    return all;
}

double TotalProximityWeight(const tsmat& weights, Diagonal diagonal) {
    double total = 0;
    for_each_cell(weights, diagonal, [&](float cell) { total += zero_if_missing(cell); });
    return total;
}

/// Weighted sums that differ by no more than this differ by rounding alone. It is a share of the most that the terms
/// could add up to, which no permutation changes; c or I can vary far less than that, as they do when large values are
/// not centred.
double rounding_of_sums(const tdmat& proximities, double origin, const tsmat& ties, Diagonal diagonal) {
    double heaviest = 0, terms = 0;
    for_each_cell(ties, diagonal,
                  [&](float cell) { heaviest = std::max(heaviest, std::abs(double{zero_if_missing(cell)})); });
    for_each_cell(proximities, diagonal, [&](double cell) { terms += std::abs(cell - origin); });
    return rounding * heaviest * terms;
}

/// What turns a weighted sum of proximities into the statistic.
double normalizing_factor(const tsmat& weights, const tdmat& values, const AutocorrelationOptions& options) {
    const double n = values.nr();
    const double total = TotalProximityWeight(weights, options.diagonal);
    const double squares = dot(values.cells(), values.cells());
    if (n < 2) throw Error("ERROR: Autocorrelation needs at least two nodes with attribute values.");
    if (total == 0) throw Error("ERROR: Autocorrelation is undefined because the proximities sum to zero.");
    if (squares == 0) throw Error("ERROR: Autocorrelation is undefined because the attribute does not vary.");
    return (options.method == Autocorrelation::geary ? (n - 1) / 2 : n) / (total * squares);
}

}  // namespace

double AutocorrelationTest::significance() const { return observed < expected - rounding ? as_small : as_large; }

AutocorrelationTest test_autocorrelation(const tsmat& weights, const tsmat& attributes,
                                         const AutocorrelationOptions& options) {
    const tivec nodes = complete_rows(attributes);
    const tsmat ties = submatrix(weights, nodes, nodes);
    tdmat values = converted<double>(submatrix(attributes, nodes, one2n(attributes.nc())));
    if (options.center) center_columns(values);
    const double factor = normalizing_factor(ties, values, options);
    const tdmat proximities = proximities_of(values, options.method);

    // Uncentred products of values far from zero are mostly the products of the first node's values with themselves,
    // whose weighted sum no permutation changes. Measured from those, the sums keep the digits in which arrangements
    // differ.
    const bool uncentred_products = options.method == Autocorrelation::moran && !options.center;
    const double origin = uncentred_products ? dot(values.row(1), values.row(1)) : 0;
    const double unchanging = origin * TotalProximityWeight(ties, options.diagonal);

    RandSeed = static_cast<std::uint32_t>(options.seed);
    const PermutationPlan plan{.count = options.permutations,
                               .rule = {.tolerance = rounding_of_sums(proximities, origin, ties, options.diagonal)}};
    const PermutedCrossProduct weighted_sum(proximities, ties, {.diagonal = options.diagonal}, origin);
    const PermutationTally tally = permutation_test(nodes.n(), plan, ShuffleDslvector, weighted_sum);

    const tstatsrec permuted = tally.distribution();
    return {.attribute_proximities = among_all_nodes(proximities, nodes, weights.nr(), options.method),
            .observed = (tally.observed() + unchanging) * factor,
            .expected = options.method == Autocorrelation::geary ? 1 : -1.0 / (nodes.n() - 1),
            .mean = permuted.n > 0 ? (permuted.mean + unchanging) * factor : missing,
            .sd = permuted.n > 0 ? permuted.sd * std::abs(factor) : missing,
            .as_large = tally.share_as_large(),
            .as_small = tally.share_as_small()};
}

}  // namespace kovalt

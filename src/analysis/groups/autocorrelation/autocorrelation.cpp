#include "analysis/groups/autocorrelation/autocorrelation.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "core/columns.h"
#include "core/recode.h"
#include "core/shuffle.h"
#include "core/submatrix.h"
#include "numeric/linear/row_operations.h"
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

/// Summed over the attributes: the squared difference (for c) or the product (for I) of the values of nodes i and j.
double proximity(const tdmat& values, int i, int j, Autocorrelation method) {
    const auto a = values.row(i), b = values.row(j);
    return method == Autocorrelation::geary ? squared_distance(a, b) : dot(a, b);
}

tdmat proximities_of(const tdmat& values, Autocorrelation method) {
    tdmat proximities(values.nr(), values.nr());
    for (int i = 1; i <= values.nr(); ++i) {
        for (int j = 1; j <= values.nr(); ++j) proximities(i, j) = proximity(values, i, j, method);
    }
    return proximities;
}

/// The proximities among some of n nodes, in a matrix of all n.
tsmat among_all_nodes(const tdmat& values, const tivec& nodes, int n, Autocorrelation method) {
    tsmat all(n, n, missing_as<float>);
    for (int i = 1; i <= nodes.n(); ++i) {
        for (int j = 1; j <= nodes.n(); ++j)
            all(nodes[i], nodes[j]) = static_cast<float>(proximity(values, i, j, method));
    }
    if (method == Autocorrelation::geary) setdiagonal(all, 0);
    return all;
}

/// The weighted sum of the proximities, each pair of nodes weighted by the tie between the nodes that a permutation
/// puts in their places, less the origin times the weights: the sum of PermutedCrossProduct to the bit. When at most
/// one cell in eight of the ties is other than 0, it lists those cells alone and computes the proximities they
/// weight as it goes, so that no n x n matrix is held beside the network: a permutation costs O(ties x attributes).
class WeightedProximities {
public:
    WeightedProximities(const tdmat& values, Autocorrelation method, const tsmat& ties, Diagonal diagonal,
                        double origin)
        : values_(values), method_(method), diagonal_(diagonal), origin_(origin) {
        const int n = ties.nr();
        const auto weight = [&](int i, int j) {
            const double cell = ties(i, j);
            return is_missing(cell) || (diagonal == Diagonal::excluded && i == j) ? 0 : cell;
        };
        std::size_t stored = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) stored += weight(i, j) != 0;
        }
        if (stored * 8 > static_cast<std::size_t>(n) * n || !finite_proximities()) {
            dense_.emplace(proximities_of(values, method), ties, DyadChoice{.diagonal = diagonal}, origin);
            return;
        }
        ends_.reserve(n + 1);
        columns_.reserve(stored);
        weights_.reserve(stored);
        ends_.push_back(0);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (const double w = weight(i, j); w != 0) columns_.push_back(j), weights_.push_back(w);
            }
            ends_.push_back(columns_.size());
        }
    }

    // Each row's terms go to four partial sums by their column, as the dense product adds them.
    double operator()(const tivec& p) const {
        if (dense_) return (*dense_)(p);
        const int n = p.n();
        std::vector<int> position(n + 1);
        for (int j = 1; j <= n; ++j) position[p[j]] = j;
        std::vector<std::pair<int, double>> terms;
        const int in_fours = n / 4 * 4;
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            terms.clear();
            for (std::size_t k = ends_[p[i] - 1]; k < ends_[p[i]]; ++k)
                terms.emplace_back(position[columns_[k]], weights_[k]);
            std::ranges::sort(terms, {}, &std::pair<int, double>::first);
            std::array<double, 4> lanes{};
            for (const auto& [j, w] : terms) lanes[j <= in_fours ? (j - 1) % 4 : 0] += deviation(i, j) * w;
            sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
        }
        return sum;
    }

private:
    /// A proximity from the origin, 0 where it takes no part.
    double deviation(int i, int j) const {
        if (diagonal_ == Diagonal::excluded && i == j) return 0;
        const double x = proximity(values_, i, j, method_);
        return is_missing(x) ? 0 : x - origin_;
    }

    bool finite_proximities() const {
        for (int i = 1; i <= values_.nr(); ++i) {
            for (int j = 1; j <= values_.nr(); ++j)
                if (!std::isfinite(deviation(i, j))) return false;
        }
        return true;
    }

    const tdmat& values_;
    Autocorrelation method_;
    Diagonal diagonal_;
    double origin_;
    std::optional<PermutedCrossProduct> dense_;
    /// The columns and weights of the ties other than 0, row after row; row i ends at ends_[i].
    std::vector<std::size_t> ends_;
    std::vector<int> columns_;
    std::vector<double> weights_;
};

double TotalProximityWeight(const tsmat& weights, Diagonal diagonal) {
    double total = 0;
    for_each_cell(weights, diagonal, [&](float cell) { total += zero_if_missing(cell); });
    return total;
}

/// Weighted sums that differ by no more than this differ by rounding alone. It is a share of the most that the terms
/// could add up to, which no permutation changes; c or I can vary far less than that, as they do when large values are
/// not centred.
double rounding_of_sums(const tdmat& values, Autocorrelation method, double origin, const tsmat& ties,
                        Diagonal diagonal) {
    double heaviest = 0, terms = 0;
    for_each_cell(ties, diagonal,
                  [&](float cell) { heaviest = std::max(heaviest, std::abs(double{zero_if_missing(cell)})); });
    for (int i = 1; i <= values.nr(); ++i) {
        for (int j = 1; j <= values.nr(); ++j) {
            if (j != i || diagonal == Diagonal::included) terms += std::abs(proximity(values, i, j, method) - origin);
        }
    }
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
                                         const AutocorrelationOptions& options, SystemGenerator& generator) {
    const tivec nodes = complete_rows(attributes);
    // A network in which every node has values is weighted as it stands.
    const bool every_node = nodes.n() == weights.nr();
    const tsmat some_ties = every_node ? tsmat() : submatrix(weights, nodes, nodes);
    const tsmat& ties = every_node ? weights : some_ties;
    tdmat values = converted<double>(submatrix(attributes, nodes, one2n(attributes.nc())));
    if (options.center) center_columns(values);
    const double factor = normalizing_factor(ties, values, options);

    // Uncentred products of values far from zero are mostly the products of the first node's values with themselves,
    // whose weighted sum no permutation changes. Measured from those, the sums keep the digits in which arrangements
    // differ.
    const bool uncentred_products = options.method == Autocorrelation::moran && !options.center;
    const double origin = uncentred_products ? dot(values.row(1), values.row(1)) : 0;
    const double unchanging = origin * TotalProximityWeight(ties, options.diagonal);

    generator.seed(static_cast<std::uint32_t>(options.seed));
    const PermutationPlan plan{
        .count = options.permutations,
        .rule = {.tolerance = rounding_of_sums(values, options.method, origin, ties, options.diagonal)}};
    const WeightedProximities weighted_sum(values, options.method, ties, options.diagonal, origin);
    const auto shuffle = [&](tivec& p) { swap_each_with_any_once_seeded(p, generator); };
    const PermutationTally tally = permutation_test(nodes.n(), plan, shuffle, weighted_sum);

    const tstatsrec permuted = tally.distribution();
    return {.attribute_proximities = among_all_nodes(values, nodes, weights.nr(), options.method),
            .observed = (tally.observed() + unchanging) * factor,
            .expected = options.method == Autocorrelation::geary ? 1 : -1.0 / (nodes.n() - 1),
            .mean = permuted.n > 0 ? (permuted.mean + unchanging) * factor : missing,
            .sd = permuted.n > 0 ? permuted.sd * std::abs(factor) : missing,
            .as_large = tally.share_as_large(),
            .as_small = tally.share_as_small()};
}

}  // namespace kovalt

/*
 * Compares two groups of proximity matrices by the correlation and the Euclidean distance between
 * their cell means. used_cells fixes an order of cells, reshape_level lays each matrix out as a
 * row in that order, and group_means averages the rows of a group. compare_aggregates does this
 * for one assignment of levels to groups, and finish_aggregate_test sets the observed result
 * against the permuted ones.
 */
#include "analysis/groups/aggregates/aggregate_proximities.h"

#include <cmath>

#include "base/statistics.h"

namespace kovalt {

// A symmetric 3 x 3 matrix without its diagonal gives (2,1), (3,1), (3,2). Symmetric use presumes
// a square matrix, as the column then runs up to the row number.
std::vector<std::pair<int, int>> used_cells(int nr, int nc, bool symmetric, bool diagonal) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= nr; ++i) {
        for (int j = 1; j <= (symmetric ? i : nc); ++j) {
            if (i != j || diagonal) cells.emplace_back(i, j);
        }
    }
    return cells;
}

void reshape_level(tsmat& reshaped, int t, const tsmat& level, const std::vector<std::pair<int, int>>& cells) {
    // The span counts from 0 while matrix cells count from 1; the row needs room for all the used
    // cells.
    const std::span<float> row = reshaped.row(t);
    for (std::size_t c = 0; c < cells.size(); ++c) row[c] = level(cells[c].first, cells[c].second);
}

tsvec group_means(const tsmat& reshaped, const tbmat& flags, int column, const tivec& level_of) {
    const int m = reshaped.nc();
    std::vector<double> sums(m), counts(m);
    for (int t = 1; t <= reshaped.nr(); ++t) {
        // A permuted level_of moves whole rows of flags between levels, so group sizes and
        // overlaps stay the same.
        if (flags(level_of[t], column) == 0) continue;
        const std::span<const float> row = reshaped.row(t);
        for (int c = 0; c < m; ++c) {
            if (is_missing(row[c])) continue;
            sums[c] += row[c];
            counts[c] += 1;
        }
    }
    tsvec means(m);
    for (int c = 0; c < m; ++c) means[c + 1] = static_cast<float>(counts[c] > 0 ? sums[c] / counts[c] : missing);
    return means;
}

AggregateComparison compare_aggregates(const tsmat& reshaped, const tbmat& flags, const tivec& level_of) {
    const tsvec x = group_means(reshaped, flags, 1, level_of), y = group_means(reshaped, flags, 2, level_of);
    tcorr moments;
    double squares = 0;
    for (int c = 1; c <= x.n(); ++c) {
        if (is_missing(x[c]) || is_missing(y[c])) continue;
        moments.addcase(x[c], y[c]);
        squares += (double{x[c]} - y[c]) * (double{x[c]} - y[c]);
    }
    return {moments.calc().corr, std::sqrt(squares)};
}

AggregateTest finish_aggregate_test(const AggregateComparison& observed,
                                    const std::vector<AggregateComparison>& permuted) {
    AggregateTest test{.observed = observed};
    int correlation_large = 0, correlation_small = 0, distance_large = 0, distance_small = 0;
    double correlations = 0, distances = 0;
    for (const AggregateComparison& each : permuted) {
        // Drops the distance along with the correlation, so that both are judged over the same
        // count.
        if (is_missing(each.correlation)) continue;
        ++test.counted;
        correlations += each.correlation;
        distances += each.distance;
        // An equal value counts as both large and small, so the two p-values can add up to more
        // than 1.
        correlation_large += each.correlation >= observed.correlation;
        correlation_small += observed.correlation >= each.correlation;
        distance_large += each.distance >= observed.distance;
        distance_small += observed.distance >= each.distance;
    }
    if (test.counted > 0) {
        test.average_correlation = correlations / test.counted;
        test.average_distance = distances / test.counted;
    }
    // With 999 counted and 49 as large, p is 50 / 1000 = 0.05; with none counted it is 1.
    const auto p = [&](int counter) { return (counter + 1.0) / (test.counted + 1.0); };
    if (!is_missing(observed.correlation)) {
        test.p_correlation_large = p(correlation_large);
        test.p_correlation_small = p(correlation_small);
    }
    test.p_distance_large = p(distance_large);
    test.p_distance_small = p(distance_small);
    return test;
}

}  // namespace kovalt

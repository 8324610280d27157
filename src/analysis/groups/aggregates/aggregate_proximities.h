#pragma once

#include <utility>
#include <vector>

#include "core/matrix.h"
#include "numeric/significance/permutation_test.h"

namespace kovalt {

// Several proximity matrices of the same nodes (levels), each reshaped into one row of its used cells, and two
// groups of levels compared by the cell means of each group.

/// The cells used of an nr x nc matrix, in their order: for symmetric data the lower triangle, row by row, otherwise
/// every cell row by row; the cells (i, i) only with the diagonal.
[[nodiscard]] std::vector<std::pair<int, int>> used_cells(int nr, int nc, bool symmetric, bool diagonal);

/// Row t of `reshaped` becomes the used cells of `level`.
void reshape_level(tsmat& reshaped, int t, const tsmat& level, const std::vector<std::pair<int, int>>& cells);

/// For each column of the reshaped levels, the mean over the levels whose flag is set, of those with a value;
/// missing when none has one. level_of(t) gives the flag row of level t.
[[nodiscard]] tsvec group_means(const tsmat& reshaped, const tbmat& flags, int column, const tivec& level_of);

struct AggregateComparison {
    /// The product-moment correlation, over the cells where both means have a value; missing when a variance is below
    /// 1E-7.
    double correlation = 0;
    double distance = 0;
};

[[nodiscard]] AggregateComparison compare_aggregates(const tsmat& reshaped, const tbmat& flags, const tivec& level_of);

struct AggregateTest {
    AggregateComparison observed;
    /// Relabellings with a defined correlation.
    int counted = 0;
    double average_correlation = missing;
    double average_distance = missing;
    /// (as large + 1) / (counted + 1) and the like; the correlation's are missing when the observed one is.
    double p_correlation_large = missing, p_correlation_small = missing;
    double p_distance_large = missing, p_distance_small = missing;
};

/// Level t is in group 1 when flags(p(t), 1) is set and in group 2 when flags(p(t), 2) is, p the identity for the
/// observed groups and then shuffled `permutations` times. The caller seeds. Each relabelling costs the cells of
/// all levels.
template <class Shuffle>
[[nodiscard]] AggregateTest aggregate_test(const tsmat& reshaped, const tbmat& flags, int permutations,
                                           Shuffle&& shuffle);

[[nodiscard]] AggregateTest finish_aggregate_test(const AggregateComparison& observed,
                                                  const std::vector<AggregateComparison>& permuted);

template <class Shuffle>
AggregateTest aggregate_test(const tsmat& reshaped, const tbmat& flags, int permutations, Shuffle&& shuffle) {
    const AggregateComparison observed = compare_aggregates(reshaped, flags, one2n(reshaped.nr()));
    std::vector<AggregateComparison> permuted;
    for_each_permutation(reshaped.nr(), {.count = permutations}, shuffle,
                         [&](const tivec& p) { permuted.push_back(compare_aggregates(reshaped, flags, p)); });
    return finish_aggregate_test(observed, permuted);
}

}  // namespace kovalt

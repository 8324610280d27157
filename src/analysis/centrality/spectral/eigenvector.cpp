/*
 * Makes a network symmetric and free of missing cells, finds its principal eigenvector by power
 * iteration and rates how centralized the scores are. The symmetrization exists for a full matrix
 * and for sparse rows; the two must keep the same rules, so that both methods of the dialog work
 * on the same ties.
 */
#include "analysis/centrality/spectral/eigenvector.h"

#include "core/recode.h"
#include "core/transpose.h"
#include "core/vector_edits.h"
#include "graph/centralization.h"
#include "numeric/linear/power_iteration.h"

namespace kovalt {

Symmetrization symmetrize_for_eigenvector(tsmat& network) {
    Symmetrization found;
    for_each_mirrored_pair(network, [&](float& below, float& above) {
        // One missing cell voids the whole pair: missing and 3 end as two zeros, not two threes,
        // once replacena has run.
        if (is_missing(below) || is_missing(above)) below = above = missing_as<float>;
        found.was_asymmetric |= below != above;
        below = above = std::max(below, above);
    });
    found.had_missing = replacena(network, 0) > 0;
    return found;
}

SymmetrizedTies symmetrized_ties(const SparseRows& cells) {
    const SparseRows transposed = cells.transposed();
    SymmetrizedTies result;
    Symmetrization& found = result.found;
    std::vector<int> row_columns;
    std::vector<float> row_values;
    // Zeros are dropped to keep the rows sparse. They can arise here, as a pair of -2 and 0 has
    // the maximum 0.
    const auto keep = [&](int j, float value) {
        if (is_missing(value)) {
            found.had_missing = true;
        } else if (value != 0) {
            row_columns.push_back(j);
            row_values.push_back(value);
        }
    };
    for (int i = 1; i <= cells.n(); ++i) {
        row_columns.clear();
        row_values.clear();
        for_each_cell_either_way(cells, transposed, i, [&](int j, float across, float back) {
            if (j == i) return keep(j, across);
            // Naming the cells by triangle gives both visits the same pair: with 3 at (2, 1) and 1
            // at (1, 2), rows 1 and 2 each keep 3.
            float below = i > j ? across : back;
            float above = i > j ? back : across;
            if (is_missing(below) || is_missing(above)) below = above = missing_as<float>;
            // Each pair is met from both ends; it counts once.
            if (i > j) found.was_asymmetric |= below != above;
            keep(j, std::max(below, above));
        });
        result.ties.append_row(row_columns, row_values);
    }
    return result;
}

IteratedEigenvector iterated_eigenvector(SparseRows ties, ScoreSigns signs) {
    constexpr int limit = 300;
    PrincipalEigenvector principal = PowerEigenvector(ties, limit);
    if (principal.reached_limit) {
        // On a bipartite network the iteration swings, as -lambda is an eigenvalue too. The shift takes that one to 0
        // and keeps every eigenvector.
        ties.add_to_diagonal(principal.lambda);
        principal = PowerEigenvector(ties, limit);
    }
    tsvec scores = to_vector<float>(principal.vector);
    if (signs == ScoreSigns::positive) make_sum_positive(scores);
    return {std::move(scores), !principal.reached_limit};
}

std::optional<double> eigenvector_centralization(const tsvec& scores) {
    const double n = scores.n();
    // With two nodes a leaf would score sqrt(1/2), as much as the centre, and the divisor below
    // would be 0. With five, a leaf scores sqrt(1/8), about 0.354.
    if (n < 3) return std::nullopt;
    const double star_leaf_score = std::sqrt(1 / (2 * (n - 1)));
    return 100 * shortfall_from_largest(scores) / ((n - 1) * (star_centre_score - star_leaf_score));
}

}  // namespace kovalt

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
        if (is_missing(below) || is_missing(above)) below = above = missing_as<float>;
        found.was_asymmetric |= below != above;
        below = above = std::max(below, above);
    });
    found.had_missing = replacena(network, 0) > 0;
    return found;
}

SymmetrizedTies symmetrized_ties(const tsmat& network) {
    check_square(network);
    const int n = network.nr();
    // The stored cells by rows, and again by columns: row i of the second holds column i of the network.
    std::vector<std::size_t> row_starts{0}, column_starts(n + 2);
    std::vector<int> columns;
    std::vector<float> values;
    for (int i = 1; i <= n; ++i) {
        const std::span<const float> cells = network.row(i);
        for (int j = 1; j <= n; ++j) {
            if (cells[j - 1] == 0) continue;
            columns.push_back(j);
            values.push_back(cells[j - 1]);
            ++column_starts[j + 1];
        }
        row_starts.push_back(columns.size());
    }
    for (int j = 1; j <= n; ++j) column_starts[j + 1] += column_starts[j];
    std::vector<int> rows(columns.size());
    std::vector<float> mirrored(columns.size());
    std::vector<std::size_t> filled(column_starts.begin() + 1, column_starts.end());
    for (int i = 1; i <= n; ++i) {
        for (std::size_t k = row_starts[i - 1]; k < row_starts[i]; ++k) {
            const std::size_t place = filled[columns[k] - 1]++;
            rows[place] = i;
            mirrored[place] = values[k];
        }
    }

    SymmetrizedTies result;
    Symmetrization& found = result.found;
    std::vector<int> row_columns;
    std::vector<float> row_values;
    const auto keep = [&](int j, float value) {
        if (is_missing(value)) {
            found.had_missing = true;
        } else if (value != 0) {
            row_columns.push_back(j);
            row_values.push_back(value);
        }
    };
    for (int i = 1; i <= n; ++i) {
        row_columns.clear();
        row_values.clear();
        // Row i and column i, both ascending, meet as (i, j) and (j, i).
        std::size_t a = row_starts[i - 1], b = column_starts[i];
        const std::size_t a_end = row_starts[i], b_end = column_starts[i + 1];
        while (a < a_end || b < b_end) {
            const int j = a < a_end && (b == b_end || columns[a] <= rows[b]) ? columns[a] : rows[b];
            const float across = a < a_end && columns[a] == j ? values[a++] : 0;
            const float back = b < b_end && rows[b] == j ? mirrored[b++] : 0;
            if (j == i) {
                keep(j, across);
                continue;
            }
            float below = i > j ? across : back;
            float above = i > j ? back : across;
            if (is_missing(below) || is_missing(above)) below = above = missing_as<float>;
            // Each pair is met from both ends; it counts once.
            if (i > j) found.was_asymmetric |= below != above;
            keep(j, std::max(below, above));
        }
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
    if (n < 3) return std::nullopt;
    const double star_leaf_score = std::sqrt(1 / (2 * (n - 1)));
    return 100 * shortfall_from_largest(scores) / ((n - 1) * (star_centre_score - star_leaf_score));
}

}  // namespace kovalt

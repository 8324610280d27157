/*
 * Defines what a tie from ego to alter means for a chosen direction and cuts ego networks out of a
 * matrix. The definition exists twice, in place on a dense matrix and as sparse rows built from
 * one, and the two must agree cell by cell. Selection takes its alters from a ready-made graph, so
 * the direction has to be settled before that graph is built.
 */
#include "graph/ego_network.h"

#include <cmath>
#include <vector>

#include "base/keywords.h"
#include "core/cell_loops.h"
#include "core/nonzero_cells.h"
#include "core/submatrix.h"
#include "platform/error.h"

namespace kovalt {

std::optional<TieDirection> ParseTieDirection(std::string_view word) {
    using enum TieDirection;
    return find_keyword<TieDirection>(word, {{"out", out}, {"@in|inc", in}, {"int", both}, {"un", either}});
}

// The sign does not matter here: -2 is a tie as much as 2, whereas alters_of() takes positive
// cells only.
bool EgoNetTie(float cell) { return std::abs(zero_if_missing(cell)) > 1e-7; }

namespace {

// With one cell missing and the other 3, this gives 3 and smaller() gives missing; with both
// missing, both give missing.
float larger(float a, float b) { return is_missing(a) ? b : is_missing(b) ? a : std::max(a, b); }
float smaller(float a, float b) { return is_missing(a) || is_missing(b) ? missing_as<float> : std::min(a, b); }

void require_square_for(const tsmat& network, TieDirection direction) {
    if (!network.IsSquare())
        throw Error(direction == TieDirection::in ? "Not square" : "Network matrix must be square.");
}

}  // namespace

void ApplyEgoNetworkDefinition(tsmat& network, TieDirection direction) {
    using enum TieDirection;
    // Outgoing ties return before the check for squareness, as they need no mirrored cell.
    if (direction == out) return;
    require_square_for(network, direction);
    // Each pair on its own, walked in tiles so that a row and the column that mirrors it stay in the cache.
    for_each_mirrored_pair(network, [&](float& ij, float& ji) {
        // Each pair must be visited once, since a second swap would undo the first. For cells 4
        // and 0, ties either way make both 4 and ties both ways make both 0.
        if (direction == in) {
            std::swap(ij, ji);
        } else {
            ij = ji = direction == either ? larger(ij, ji) : smaller(ij, ji);
        }
    });
}

SparseRows ego_network_cells(const tsmat& network, TieDirection direction, MissingCells missing) {
    using enum TieDirection;
    if (direction != out) require_square_for(network, direction);
    SparseRows rows;
    std::vector<int> columns;
    std::vector<float> values;
    for (int i = 1; i <= network.nr(); ++i) {
        if (missing == MissingCells::kept) {
            rows.append_row(network.row(i));
            continue;
        }
        columns.clear();
        values.clear();
        for_each_nonzero(network.row(i), [&](int j, float cell) {
            // A cell that is not stored reads as 0, so leaving a missing one out is what turns it
            // into 0.
            if (is_missing(cell)) return;
            columns.push_back(j);
            values.push_back(cell);
        });
        rows.append_row(columns, values);
    }
    if (direction == out) return rows;
    SparseRows transposed = rows.transposed();
    if (direction == in) return transposed;
    // Each pair is given its cell below the diagonal first, as the dense definition does, since that decides between
    // two missing values, two zeros of either sign and not-a-number. A pair of zeros stays out; the diagonal stays.
    SparseRows defined;
    for (int i = 1; i <= rows.n(); ++i) {
        columns.clear();
        values.clear();
        for_each_cell_either_way(rows, transposed, i, [&](int j, float ij, float ji) {
            // Each pair comes up twice, once from either row, and both times the same cell must
            // count as below. For nodes 2 and 5 that is (5, 2), which is ji in row 2 and ij in row
            // 5.
            const float below = i > j ? ij : ji, above = i > j ? ji : ij;
            const float cell = i == j ? ij : direction == either ? larger(below, above) : smaller(below, above);
            if (cell != 0) {
                columns.push_back(j);
                values.push_back(cell);
            }
        });
        defined.append_row(columns, values);
    }
    return defined;
}

tivec alters_of(const tsmat& network, int ego) {
    tivec alters;
    const std::span<const float> row = network.row(ego);
    for (int j = 1; j <= network.nc(); ++j) {
        if (j != ego && is_tie(row[j - 1])) alters.append(j);
    }
    return alters;
}

tivec SelectEgoNetwork(const Graph& neighborhoods, int ego) {
    check_index(ego, neighborhoods.n());
    // Ego goes first, so in the extracted network it is node 1 whatever its number was.
    tivec nodes{ego};
    for (const int alter : neighborhoods.getalters(ego)) nodes.append(alter);
    return nodes;
}

tsmat ExtractEgoNetwork(const tsmat& m, const Graph& neighborhoods, int ego) {
    const tivec nodes = SelectEgoNetwork(neighborhoods, ego);
    return submatrix(m, nodes, nodes);
}

}  // namespace kovalt

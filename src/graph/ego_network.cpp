#include "graph/ego_network.h"

#include <cmath>

#include "base/keywords.h"
#include "core/cell_loops.h"
#include "core/submatrix.h"
#include "platform/error.h"

namespace kovalt {

std::optional<TieDirection> ParseTieDirection(std::string_view word) {
    using enum TieDirection;
    return find_keyword<TieDirection>(word, {{"out", out}, {"@in|inc", in}, {"int", both}, {"un", either}});
}

bool EgoNetTie(float cell) { return std::abs(zero_if_missing(cell)) > 1e-7; }

void ApplyEgoNetworkDefinition(tsmat& network, TieDirection direction) {
    using enum TieDirection;
    if (direction == out) return;
    if (!network.IsSquare()) throw Error(direction == in ? "Not square" : "Network matrix must be square.");
    const auto larger = [](float a, float b) { return is_missing(a) ? b : is_missing(b) ? a : std::max(a, b); };
    const auto smaller = [](float a, float b) {
        return is_missing(a) || is_missing(b) ? missing_as<float> : std::min(a, b);
    };
    // Each pair on its own, walked in tiles so that a row and the column that mirrors it stay in the cache.
    for_each_mirrored_pair(network, [&](float& ij, float& ji) {
        if (direction == in) {
            std::swap(ij, ji);
        } else {
            ij = ji = direction == either ? larger(ij, ji) : smaller(ij, ji);
        }
    });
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
    tivec nodes{ego};
    for (const int alter : neighborhoods.getalters(ego)) nodes.append(alter);
    return nodes;
}

tsmat ExtractEgoNetwork(const tsmat& m, const Graph& neighborhoods, int ego) {
    const tivec nodes = SelectEgoNetwork(neighborhoods, ego);
    return submatrix(m, nodes, nodes);
}

}  // namespace kovalt

#include "graph/ego_network.h"

#include <cmath>

#include "base/keywords.h"
#include "core/submatrix.h"

namespace kovalt {

std::optional<TieDirection> ParseTieDirection(std::string_view word) {
    using enum TieDirection;
    return find_keyword<TieDirection>(word, {{"out", out}, {"@in|inc", in}, {"int", both}, {"un", either}});
}

bool EgoNetTie(float cell) { return std::abs(zero_if_missing(cell)) > 1e-7; }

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

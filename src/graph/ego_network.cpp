#include "graph/ego_network.h"

#include <cmath>

#include "base/keywords.h"
#include "core/submatrix.h"
#include "core/vector_edits.h"

namespace kovalt {

std::optional<TieDirection> ParseTieDirection(std::string_view word) {
    using enum TieDirection;
    return find_keyword<TieDirection>(word, {{"out", out}, {"@in|inc", in}, {"int", both}, {"un", either}});
}

bool EgoNetTie(const tsmat& m, int ego, int alter, TieDirection direction) {
    const auto tie = [&](int from, int to) { return std::abs(zero_if_missing(m(from, to))) > 1e-7; };
    switch (direction) {
        case TieDirection::out: return tie(ego, alter);
        case TieDirection::in: return tie(alter, ego);
        case TieDirection::both: return tie(ego, alter) && tie(alter, ego);
        case TieDirection::either: break;
    }
    return tie(ego, alter) || tie(alter, ego);
}

tivec ego_alters(const tsmat& m, int ego, TieDirection direction) {
    const int n = m.hasval() ? m.calcn() : 0;
    check_index(ego, n);
    tivec alters;
    for (int node = 1; node <= n; ++node) {
        if (node != ego && EgoNetTie(m, ego, node, direction)) alters.append(node);
    }
    return alters;
}

tivec SelectEgoNetwork(const tsmat& m, int ego, TieDirection direction) {
    tivec nodes = ego_alters(m, ego, direction);
    insertbefore(nodes, 1, ego);
    return nodes;
}

tsmat ExtractEgoNetwork(const tsmat& m, int ego, TieDirection direction) {
    const tivec nodes = SelectEgoNetwork(m, ego, direction);
    return submatrix(m, nodes, nodes);
}

}  // namespace kovalt

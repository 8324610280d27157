/*
 * Lists the ties of a graph in the order that numbers them, as arcs or as one entry per tied pair.
 */
#include "graph/tie_numbering.h"

#include <algorithm>

namespace kovalt {

std::vector<NumberedTie> number_ties(const Graph& graph, TieNumbering numbering) {
    std::vector<NumberedTie> ties;
    if (!numbering.undirected) {
        for (int u = 1; u <= graph.n(); ++u) {
            for (const int v : graph.getalters(u)) {
                if (v != u || numbering.self_loops) ties.push_back({u, v});
            }
        }
        return ties;
    }
    // Needed for pairs tied only from the higher node: a lone arc 3 -> 1 is listed as {1, 3}. A
    // loop precedes its node's pairs.
    const Graph neighbours = graph.symmetrized();
    for (int u = 1; u <= graph.n(); ++u) {
        const auto alters = graph.getalters(u);
        if (numbering.self_loops && std::ranges::find(alters, u) != alters.end()) ties.push_back({u, u});
        for (const int v : neighbours.getalters(u)) {
            if (u < v) ties.push_back({u, v});
        }
    }
    return ties;
}

}  // namespace kovalt

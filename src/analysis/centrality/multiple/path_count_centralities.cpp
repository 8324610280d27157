/*
 * Computes degree, closeness, betweenness and eigenvector centrality as percentages, after making
 * every tie mutual. All four columns and the connectedness flag come from the same symmetrized
 * graph, so they agree on what counts as a tie.
 */
#include "analysis/centrality/multiple/path_count_centralities.h"

#include "core/columns.h"
#include "graph/betweenness.h"
#include "graph/closeness.h"
#include "graph/components.h"
#include "graph/distances.h"
#include "graph/principal_eigenvector.h"

namespace kovalt {

PercentCentralities PathCountCentralities(const Graph& network) {
    const Graph graph = network.symmetrized();
    const tsvec farness = NodeListCloseness(graph, UndefinedDistance::node_count);
    const tsmat betweenness = NodeBetweennessTable(AdjacencyBetweenness(graph), true);
    const tsvec eigenvector = principal_eigenvector(getwithindist<float>(graph, 1, Diagonal::excluded)).scores;

    // A lone node has no others, so no share of them to be tied to.
    const double others = graph.n() - 1;
    tsmat table(graph.n(), 4);
    table.cdvn = {"Degree", "Closeness", "Betweenness", "Eigenvector"};
    for (int node = 1; node <= graph.n(); ++node) {
        const int degree = graph.getnumalters(node);
        // With five nodes, a node with 3 ties and a farness of 5 gets 100 * 3 / 4 = 75 for degree
        // and 100 * 4 / 5 = 80 for closeness. The check on degree gives an isolate a missing
        // closeness.
        copyvec2row(
            table, node,
            tdvec{others > 0 ? 100 * degree / others : missing, degree > 0 ? 100 * others / farness[node] : missing,
                  betweenness(node, 2), percent_of_star_centre(eigenvector[node])});
    }
    // Using <= 1 lets a graph without any components count as connected.
    return {std::move(table), getcomponents(graph, Connection::weak).count <= 1};
}

}  // namespace kovalt

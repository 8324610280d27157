/*
 * Gathers the centrality measures of one node list into a single labelled table, taking beta
 * centrality from the list itself and betweenness, reach and closeness from a graph built from it.
 */
#include "graph/centrality_measures.h"

#include "core/columns.h"
#include "dataset/dataset.h"
#include "graph/betweenness.h"
#include "graph/degrees.h"
#include "graph/eigenvector_measures.h"

namespace kovalt {

tsmat CentralityMeasures(const tnodelist& list, const CentralityOptions& options) {
    require_square(list);
    const auto& [directed, scaling, beta, k, undefined] = options;
    const Graph graph = list;
    const BonacichPower power = BonacichPowerNodeList(list, beta, scaling);
    // Without directions a pair of nodes is met once from either end, so the betweenness is halved
    // to count it once.
    const tsvec between = NodeListBetweenness(graph, {.halve = !directed, .normalize = scaling == Scaling::normalized});

    tsmat table;
    table.rdvn = list.rdvn;
    if (directed) {
        // Turning the arcs round makes distances to a node into distances from it, so the same two
        // functions serve the In columns.
        const Graph reversed = graph.reversed();
        appendcol(table, "OutDegree", getoutdegree(list));
        appendcol(table, "InDegree", getindegree(list));
        appendcol(table, "OutBetaCent", power.out);
        appendcol(table, "InBetaCent", power.in);
        appendcol(table, "OutKStep", OutKStepReach(graph, k, scaling));
        appendcol(table, "InKStep", OutKStepReach(reversed, k, scaling));
        appendcol(table, "Between", between);
        appendcol(table, "Outclo", NodeListCloseness(graph, undefined, scaling));
        appendcol(table, "Inclo", NodeListCloseness(reversed, undefined, scaling));
    } else {
        appendcol(table, "Degree", getoutdegree(list));
        appendcol(table, "BetaCent", power.out);
        // No scaling is passed, so the default, raw, applies whatever the options say.
        appendcol(table, "kStepReach", OutKStepReach(graph, k));
        appendcol(table, "Between", between);
        appendcol(table, "Closeness", NodeListCloseness(graph, undefined, scaling));
    }
    return table;
}

}  // namespace kovalt

/*
 * Gathers summary measures of one network from the degree, component, two-path and distance
 * routines. Those that have a value without ties are set first. A network without arcs returns at
 * that point, which leaves the others at their initial missing values.
 */
#include "graph/cohesion_measures.h"

#include <cmath>

#include "base/moments.h"
#include "core/node_list_queries.h"
#include "graph/components.h"
#include "graph/degrees.h"
#include "graph/distance_sweep.h"
#include "graph/two_paths.h"

namespace kovalt {
namespace {

void add_distance_measures(CohesionMeasures& measures, const Graph& graph) {
    const tdvec pairs_at = pairs_by_distance(graph);
    Moments distances;
    double reciprocal_sum = 0;
    // A shortest path of d arcs contains shorter ones of every length, so the first empty count
    // ends the distances. The last element is 0, which keeps the loop inside the vector.
    for (int distance = 1; pairs_at[distance] > 0; ++distance) {
        distances.add(distance, pairs_at[distance]);
        reciprocal_sum += pairs_at[distance] / distance;
        measures.diameter = distance;
    }
    // With just the arcs 1 to 2 and 2 to 3, the counts are 2 and 1 over 6 ordered pairs:
    // connectedness is 3 / 6 and compactness 2.5 / 6.
    const double pairs = graph.n() * (graph.n() - 1.0);
    measures.average_distance = distances.mean;
    measures.sd_distance = std::sqrt(distances.variance());
    measures.connectedness = distances.weight / pairs;
    measures.fragmentation = 1 - measures.connectedness;
    measures.compactness = reciprocal_sum / pairs;
    measures.breadth = 1 - measures.compactness;
}

}  // namespace

CohesionMeasures cohesion_measures(const tnodelist& network) {
    const Graph graph = network;
    const DegreeCentralization centralization = getdegcentralization(network);
    const int components = getcomponents(graph, Connection::strong).count;
    CohesionMeasures measures{.average_degree = getavgdegree(network),
                              .h_index = getdegreeh(network),
                              .centralization = issymmetric(network) ? centralization.undirected : centralization.in,
                              .components = components,
                              .component_ratio = (components - 1.0) / (graph.n() - 1)};
    if (graph.countarcs() == 0) return measures;

    measures.density = getdensity(network);
    measures.closure = countclosure(graph);
    add_distance_measures(measures, graph);
    return measures;
}

}  // namespace kovalt

/*
 * Times the graph kernels on networks in memory, with no command or dataset between, against
 * igraph on the same network. The conversions are done before the clock starts. Betweenness,
 * distances and core numbers keep the results of both sides and compare them after the timing, so
 * that speed is not bought with different answers; bridging extents are only timed, as igraph does
 * other work there.
 */
#include <cmath>

#include "graph/betweenness.h"
#include "graph/bridging_extents.h"
#include "graph/core_numbers.h"
#include "graph/distances.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

const Job betweenness("graph kernels: betweenness, 3,000 nodes", "igraph_betweenness", 0.6, [] {
    const tnodelist network = sparse_network();
    IgraphGraph graph = to_igraph(network);
    tsvec ours;
    IgraphVector theirs(igraph_vector_init, 0);
    // igraph counts each undirected pair once, and halving brings the kernel to the same scale.
    // The braces fix the order: the kernel runs first, then igraph.
    const Measurement times{seconds([&] { ours = NodeListBetweenness(network, {.halve = true}); }),
                            seconds([&] { igraph_betweenness(graph, theirs, igraph_vss_all(), false, nullptr); })};
    // Nodes count from 1 here and from 0 in igraph.
    for (int node = 1; node <= network.nr(); ++node) require_agreement(ours[node], igraph_vector_get(theirs, node - 1));
    return times;
});

const Job distances("graph kernels: all-pairs distances, 3,000 nodes", "igraph_distances", 0.15, [] {
    const tnodelist network = sparse_network();
    IgraphGraph graph = to_igraph(network);
    timat ours;
    IgraphMatrix theirs(igraph_matrix_init, 0, 0);
    const Measurement times{seconds([&] { ours = getdistances(network, -1).d; }), seconds([&] {
                                igraph_distances(graph, theirs, igraph_vss_all(), igraph_vss_all(), IGRAPH_ALL);
                            })};
    for (int i = 1; i <= network.nr(); ++i) {
        for (int j = 1; j <= network.nr(); ++j) {
            // igraph stores matrices by column, so taking j as the row reads memory in sequence.
            // Swapping the indices changes nothing, because these distances ignore direction and
            // are symmetric.
            const double distance = igraph_matrix_get(theirs, j - 1, i - 1);
            // For a pair with no path igraph gives infinity, and the kernel's result has to hold
            // -1.
            require_agreement(ours(i, j), std::isinf(distance) ? -1 : distance);
        }
    }
    return times;
});

const Job cores("graph kernels: core numbers, 30,000 nodes", "igraph_coreness", 1, [] {
    const tnodelist list = sparse_network(30'000);
    // Converted here so that only the kernel itself is timed.
    const Graph network = list;
    IgraphGraph graph = to_igraph(list);
    tivec ours;
    IgraphVectorInt theirs(igraph_vector_int_init, 0);
    const Measurement times{seconds([&] { ours = CoreNumbers(network); }, 10),
                            seconds([&] { igraph_coreness(graph, theirs, IGRAPH_ALL); }, 10)};
    for (int node = 1; node <= network.n(); ++node)
        require_agreement(ours[node], igraph_vector_int_get(theirs, node - 1));
    return times;
});

// A detour search ends at its target, so a search for each of the 30,000 arcs costs less than one from each node
// that runs dry.
const Job bridges("graph kernels: bridging extents, 3,000 nodes", "igraph_distances, all pairs", 1, [] {
    const tnodelist list = sparse_network();
    const Graph network = list;
    IgraphGraph graph = to_igraph(list);
    IgraphMatrix theirs(igraph_matrix_init, 0, 0);
    return Measurement{seconds([&] { keep(bridging_extents(network, {})); }), seconds([&] {
                           igraph_distances(graph, theirs, igraph_vss_all(), igraph_vss_all(), IGRAPH_ALL);
                       })};
});

}  // namespace
}  // namespace kovalt::bench

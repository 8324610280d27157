/*
 * Times commands on cohesion: the triad census, geodesic distances, Girvan-Newman and point
 * connectivity against igraph, and K-Core against the loading and saving it cannot avoid. Each job
 * saves its network as "net" for the script and, where igraph is the yardstick, converts the same
 * network outside the timing. Only point connectivity also compares the results.
 */
#include <random>

#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

/// Arcs drawn uniformly, without loops or repeats, the same on every machine.
tnodelist random_arcs(int n, int arcs) {
    tnodelist network(n, n);
    std::mt19937 random(2);
    // The remainder of a raw draw is used because the standard fixes the output of mt19937, but
    // not that of its distributions.
    const auto any_node = [&] { return static_cast<int>(random() % n) + 1; };
    // Rejected draws do not count, so the loop ends only if `arcs` is at most n(n - 1). With
    // 30,000 arcs out of 8,997,000 possible, few draws are rejected.
    while (arcs > 0) {
        const int a = any_node(), b = any_node();
        if (a == b || network.istie(a, b)) continue;
        network.addarc(a, b);
        --arcs;
    }
    return network;
}

const Job triad_census("Triad Census, 3,000 nodes, 30,000 arcs", "igraph_triad_census", 0.8, [] {
    const tnodelist network = random_arcs(3000, 30'000);
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network, IGRAPH_DIRECTED);
    IgraphVector theirs(igraph_vector_init, 0);
    return Measurement{command_seconds("command TriadCensus1Click\nset NetFn = net\nok"),
                       seconds([&] { igraph_triad_census(graph, theirs); })};
});

const Job geodesic_distances("Geodesic Distances, 3,000 nodes", "igraph_distances", 0.5, [] {
    const tnodelist network = sparse_network();
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network);
    IgraphMatrix theirs(igraph_matrix_init, 0, 0);
    return Measurement{command_seconds("command GeodesicDistances1Click\nset InputFn = net\nok"), seconds([&] {
                           igraph_distances(graph, theirs, igraph_vss_all(), igraph_vss_all(), IGRAPH_ALL);
                       })};
});

const Job k_cores("K-Core, 3,000 nodes", "loading and saving", 3, [] {
    save_dataset("net", sparse_network());
    const double ours = command_seconds("command KCore1Click\nset InputFn = net\nok");
    // These are the command's own results, loaded after it has run and before the yardstick writes
    // over K-Coreness.
    const timat partitions = load_dataset<timat>("KCores");
    const tsmat coreness = load_dataset("K-Coreness");
    // Repeats the command's traffic without its computing: one load of the network, then a save of
    // the partitions and of the coreness in the types given here.
    const auto load_and_save = [&] {
        keep(load_dataset<simatrix>("net"));
        save_dataset("again", partitions, older_conventions(datatype::smallintdt));
        save_dataset("K-Coreness", coreness, datatype::singledt);
    };
    return Measurement{ours, seconds(load_and_save)};
});

// With as many clusters as nodes, the command has to go on until no tie is left, as igraph does.
const Job girvan_newman("Girvan-Newman, 200 nodes to 200 clusters", "igraph_community_edge_betweenness", 0.7, [] {
    const tnodelist network = sparse_network(200, 6);
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network);
    IgraphVectorInt removed(igraph_vector_int_init, 0);
    return Measurement{command_seconds("command GirvanNewman1Click\nset InputFn = net\nset MaxClus = 200\nok"),
                       seconds([&] {
                           igraph_community_edge_betweenness(graph, removed, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, false, nullptr);
                       })};
});

// igraph leaves the direct tie out of its count.
const Job point_connectivity("Point Connectivity, 200 nodes", "igraph_st_vertex_connectivity, same pairs", 0.5, [] {
    const tnodelist network = sparse_network(200, 6);
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network);
    tsmat theirs(200, 200);
    const double yardstick = seconds([&] {
        // Connectivity is symmetric here, so the lower triangle will do: 200 x 199 / 2 = 19,900
        // pairs.
        for (int i = 2; i <= 200; ++i) {
            for (int j = 1; j < i; ++j) {
                igraph_integer_t paths = 0;
                igraph_st_vertex_connectivity(graph, &paths, i - 1, j - 1, IGRAPH_VCONN_NEI_IGNORE);
                // A tied pair with 4 independent paths through other nodes therefore counts as 5.
                // Storing the counts within the timing costs little beside the flows.
                theirs(i, j) = static_cast<float>(paths + (network.istie(i, j) ? 1 : 0));
            }
        }
    });
    const double ours = command_seconds("command PointConnectivity1Click\nset InputFn = net\nok");
    const tsmat counts = load_dataset("PointConnectivity");
    for (int i = 2; i <= 200; ++i) {
        // Runs over the same half as above; the other half of `theirs` was never filled.
        for (int j = 1; j < i; ++j) require_agreement(counts(i, j), theirs(i, j));
    }
    return Measurement{ours, yardstick};
});

}  // namespace
}  // namespace kovalt::bench

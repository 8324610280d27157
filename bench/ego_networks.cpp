/*
 * Times the ego-network commands against igraph, and a permutation command against itself at half
 * the size. Each job saves its network as a dataset that the command finds by name, while igraph
 * gets the same network converted in memory before its clock starts. The two-wave jobs make the
 * second wave from the first by moving ties and append both to one dataset, first wave first.
 */
#include <random>

#include <igraph.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

using IgraphGraphList = Owned<igraph_graph_list_t, igraph_graph_list_destroy>;

/// igraph's ego networks of every node, handed one by one to `measure`.
double each_ego_network(const tnodelist& network, igraph_integer_t mindist,
                        const std::function<void(igraph_t*)>& measure) {
    IgraphGraph graph = to_igraph(network);
    return seconds([&] {
        // The list belongs to the run, so each repetition starts empty, and freeing the ego
        // networks is part of the time.
        IgraphGraphList egonets(igraph_graph_list_init, 0);
        // Order 1 reaches a node's direct contacts. A mindist of 0 keeps the ego in its own
        // network; 1 leaves it out, so that only ties among its alters are counted.
        igraph_neighborhood_graphs(graph, egonets, igraph_vss_all(), 1, IGRAPH_ALL, mindist);
        for (igraph_integer_t k = 0; k < igraph_graph_list_size(egonets); ++k) {
            measure(igraph_graph_list_get_ptr(egonets, k));
        }
    });
}

const Job basic_measures(
    "Egonet basic measures, 3,000 nodes", "igraph_neighborhood_graphs, igraph_betweenness", 0.8, [] {
        const tnodelist network = sparse_network(3000, 30);
        save_dataset("net", network);
        const double theirs = each_ego_network(network, 0, [](igraph_t* egonet) {
            IgraphVector scores(igraph_vector_init, 0);
            igraph_betweenness(egonet, scores, igraph_vss_all(), false, nullptr);
        });
        return Measurement{command_seconds("command Density2Click\nset InputFn = net\nok"), theirs};
    });

const Job density("Egonet Density, 3,000 nodes", "igraph_neighborhood_graphs, igraph_ecount", 1.5, [] {
    const tnodelist network = sparse_network(3000, 50);
    save_dataset("net", network);
    // The sum runs on over repeated timings; it is there only so that the counts are used.
    igraph_integer_t ties = 0;
    const double theirs = each_ego_network(network, 1, [&](igraph_t* egonet) { ties += igraph_ecount(egonet); });
    keep(ties);
    return Measurement{command_seconds("command EgonetDensity1Click\nset InputFn = net\nok"), theirs};
});

/// The network with a tenth of its ties moved elsewhere, the same on every machine.
tnodelist moved_ties(tnodelist network) {
    std::mt19937 random(2);
    const int n = network.nr();
    const auto any_node = [&] { return static_cast<int>(random() % n) + 1; };
    // Arcs count a tie from both ends: 30,000 arcs are 15,000 ties, hence 1,500 moves.
    const std::int64_t moves = network.countarcs() / 2 / 10;
    // Only a completed move is counted; a draw that cannot be used is made again. The network
    // therefore needs free pairs to move ties to.
    for (std::int64_t moved = 0; moved < moves;) {
        const int a = any_node();
        // A node without alters would make the modulus below zero.
        if (network.getnumalters(a) == 0) continue;
        const int b = network.getalters(a)[static_cast<int>(random() % network.getnumalters(a)) + 1];
        const int c = any_node(), d = any_node();
        // Loops and existing ties are refused, so the number of ties stays the same. The test
        // comes before the removal, so a tie cannot be put back where it was.
        if (c == d || network.istie(c, d)) continue;
        network.removeedge(a, b);
        network.addedge(c, d);
        ++moved;
    }
    return network;
}

const Job triad_change("Egonet Undirected Triad Change, 3,000 nodes", "igraph_triad_census of both waves", 3, [] {
    const tnodelist first = sparse_network(3000, 10), second = moved_ties(first);
    DatasetWriter waves("waves");
    waves.append(first);
    waves.append(second);
    waves.finish();
    // The triad census is defined for directed graphs, so these two are converted as directed.
    IgraphGraph one = to_igraph(first, IGRAPH_DIRECTED), two = to_igraph(second, IGRAPH_DIRECTED);
    IgraphVector census(igraph_vector_init, 0);
    const double theirs = seconds([&] {
        igraph_triad_census(one, census);
        igraph_triad_census(two, census);
    });
    return Measurement{command_seconds("command EgonetUndirectedTriadChange1Click\nset InputFn = waves\nok"), theirs};
});

/// Two waves of n nodes and an attribute of five kinds; the time of the command with 1,000 permutations.
double hole_change_seconds(int n) {
    const tnodelist first = sparse_network(n, 10), second = moved_ties(first);
    DatasetWriter waves("waves");
    waves.append(first);
    waves.append(second);
    waves.finish();
    tsmat kinds(n, 1);
    for (int i = 1; i <= n; ++i) kinds(i, 1) = static_cast<float>(i % 5);
    save_dataset("kinds", kinds);
    return command_seconds("command OhZorvane1Click\nset InputFn = waves\nset attribfn = kinds\nok");
}

// Twice the nodes would take twice as long if the cost were linear. The sizes run one after the
// other, each writing "waves" and "kinds" afresh before its command.
const Job hole_change("Change in holes by attribute, 1,000 permutations, 2,000 nodes", "1,000 nodes", 2.5, [] {
    return Measurement{hole_change_seconds(2000), hole_change_seconds(1000)};
});

}  // namespace
}  // namespace kovalt::bench

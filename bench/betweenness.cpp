/*
 * Times node betweenness and maximum flow against igraph, and the peak memory of betweenness
 * against the size of its data file. Each job saves its network as "net", which the scripts then
 * open. Flows are also compared with igraph's pair by pair, while betweenness is only measured.
 */
#include "commands.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"
#include "platform/error.h"

namespace kovalt::bench {
namespace {

constexpr std::string_view betweenness_script = "command Nodes1Click\nset InputFn = net\nok";

const Job node_betweenness("Node Betweenness, 3,000 nodes", "igraph_betweenness", 0.8, [] {
    const tnodelist network = sparse_network();
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network);
    IgraphVector theirs(igraph_vector_init, 0);
    return Measurement{command_seconds(betweenness_script),
                       seconds([&] { igraph_betweenness(graph, theirs, igraph_vss_all(), false, nullptr); })};
});

const Job node_betweenness_memory("Node Betweenness, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    save_dataset("net", sparse_network(10000));
    // One run is enough, since the peak is wanted and not the time; it must come before
    // peak_megabytes is read.
    command_seconds(betweenness_script, 1);
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

/// The command, against igraph's flows between all ordered pairs, which must be the same.
Measurement time_maximum_flow(const tnodelist& network) {
    save_dataset("net", network);
    const double ours = command_seconds("command MaximumFlow1Click\nset Inputfn = net\nok");
    const tsmat flows = load_dataset("maximumflow");
    IgraphGraph graph = to_igraph(network, IGRAPH_DIRECTED);
    // Both the yardstick and the check, so the comparisons fall within igraph's time. Without
    // capacities each arc carries 1, so flows are whole numbers and can be compared exactly. Nodes
    // count from 1 here and from 0 in igraph.
    const auto check_all_pairs = [&] {
        for (int source = 1; source <= network.nr(); ++source) {
            for (int sink = 1; sink <= network.nr(); ++sink) {
                if (sink == source) continue;
                igraph_real_t flow = 0;
                igraph_maxflow_value(graph, &flow, source - 1, sink - 1, nullptr, nullptr);
                if (flow != flows(source, sink)) throw Error("The result differs from igraph's.");
            }
        }
    };
    // A single run already takes 200 x 199 = 39,800 flows.
    return {ours, seconds(check_all_pairs, 1)};
}

// One arc less makes the network directed, which costs a flow for every pair in place of one for every node.
const Job maximum_flow("Maximum Flow, 200 nodes, directed", "igraph_maxflow_value", 1, [] {
    tnodelist network = sparse_network(200);
    network.removejth(1, 1);
    return time_maximum_flow(network);
});

const Job edge_connectivity("Maximum Flow, 200 nodes, undirected", "igraph_maxflow_value", 1,
                            [] { return time_maximum_flow(sparse_network(200)); });

}  // namespace
}  // namespace kovalt::bench

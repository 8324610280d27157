/*
 * Times the closeness command against igraph and checks its first column, then sets its peak
 * memory on a larger network against the data file.
 */
#include "commands.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

constexpr std::string_view closeness_script = "command Closenessmeasures1Click\nset Ifn = net\nok";

const Job closeness("Closeness measures, 3,000 nodes", "igraph_closeness", 0.7, [] {
    const tnodelist network = sparse_network();
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network);
    IgraphVector theirs(igraph_vector_init, 0);
    const auto yardstick = [&] {
        // The last argument asks for normalized closeness, based on the mean distance and not the
        // sum; the check below depends on it.
        igraph_closeness(graph, theirs, nullptr, nullptr, igraph_vss_all(), IGRAPH_ALL, nullptr, true);
    };
    const Measurement times{command_seconds(closeness_script), seconds(yardstick)};
    // The command leaves its result in this dataset, so it can be loaded only after the timing.
    const tsmat ours = load_dataset("net-Clo");
    for (int node = 1; node <= ours.nr(); ++node) require_agreement(ours(node, 1), igraph_vector_get(theirs, node - 1));
    return times;
});

const Job closeness_memory("Closeness measures, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    save_dataset("net", sparse_network(10000));
    command_seconds(closeness_script, 1);
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

}  // namespace
}  // namespace kovalt::bench

/*
 * Times three commands that depend on random numbers against igraph or against the bare draws. The
 * two whose amount of work hangs on chance are replayed outside the timing from the command's own
 * seed, to count the trials or draws they made. The yardstick then repeats just that many, so both
 * sides do comparable amounts of work. If a seed in a script changes, the one in its replay must
 * change with it.
 */
#include <stdexcept>

#include "analysis/change/rewire/rewire.h"
#include "base/random.h"
#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "driver/scripted_user.h"
#include "harness.h"
#include "networks.h"
#include "numeric/random/generators.h"

namespace kovalt::bench {
namespace {

const Job erdos_renyi("Erdos-Renyi random graph, 3,000 nodes, density 0.1, undirected",
                      "igraph_erdos_renyi_game_gnm, same edges", 1, [] {
                          const double ours = command_seconds(
                              "command ErdosRenyirandomgraph1Click\nset pNumNodes = 3000\nset pDensity = 0.1\n"
                              "set pNumGraphs = 1\nset pUndirected = on\nset outputfn = er\nok");
                          // 3,000 nodes have 3,000 x 2,999 / 2 = 4,498,500 pairs, and a tenth of
                          // them is 449,850.
                          const igraph_integer_t edges = 449'850;
                          return Measurement{ours, seconds([&] {
                                                 igraph_t graph;
                                                 igraph_erdos_renyi_game_gnm(&graph, 3000, edges, false, false);
                                                 igraph_destroy(&graph);
                                             })};
                      });

// The search draws from the shared generator as it stands, so each run starts it from one seed, and the kernel run
// with that seed counts the trials.
const Job rewire_job("Rewire, Minimize geodesic distance, 30 nodes of mean degree 4",
                     "igraph_average_path_length, once a trial", 0.3, [] {
                         const tnodelist network = sparse_network(30, 4);
                         save_dataset("net", network);
                         std::string messages;
                         // Messages are gathered rather than thrown at once, so that the text of a
                         // failure can be reported whole after the timing.
                         test::ScriptedUser user([&](test::Seen kind, std::string_view text) {
                             if (kind == test::Seen::message) messages += text;
                         });
                         const double ours = seconds([&] {
                             system_generator.seed(7);
                             user.play(
                                 "command Rewire1Click\nset inputfn = net\n"
                                 "set pObjective = Minimize geodesic distance\nok");
                         });
                         // Any message counts as a failure here: the time of a command that
                         // stopped early would say nothing about the search.
                         if (!messages.empty()) throw std::runtime_error(messages);
                         // Loaded from the saved dataset, so the replay starts from the network
                         // that the command read.
                         timat copy = load_dataset<timat>("net");
                         SystemGenerator generator(7);
                         const std::int64_t trials =
                             rewire(copy, {.objective = RewireObjective::minimize_distance}, generator).trials;
                         IgraphGraph graph = to_igraph(network);
                         return Measurement{ours, seconds([&] {
                                                // The path length is taken on the unchanged network
                                                // each time, as the yardstick needs the cost of a
                                                // trial and not its outcome.
                                                for (std::int64_t t = 0; t < trials; ++t) {
                                                    igraph_real_t length = 0;
                                                    igraph_average_path_length(graph, &length, nullptr, false, true);
                                                    keep(length);
                                                }
                                            })};
                     });

/// The draws of the command's cases: each visits cells in row order until one takes it.
std::int64_t multinomial_draws(int cells, int cases, int seed_number) {
    // The seed number is negated here and again in the yardstick; both must agree with RandSeed =
    // 3 in the script.
    Seed seed(-seed_number);
    const float p = static_cast<float>(1.0 / cells);
    std::int64_t draws = 0;
    for (int c = 0; c < cases; ++c) {
        double left = 1;
        for (int k = 0; k < cells; ++k) {
            // The chance of this cell given that the earlier ones were passed over. With 4 cells,
            // p is 0.25 and q runs 0.25, 1/3, 1/2, 1, so each cell still gets a quarter of the
            // cases.
            const double q = p / left;
            // Counted before the test, so that the draw which takes the cell is included.
            ++draws;
            if (ShuffledSystemRandom(seed) <= q) break;
            left *= 1 - q;
        }
    }
    return draws;
}

const Job multinomial("Multinomial, Matrix kind, 100 nodes, 9,900 cases", "the same ShuffledSystemRandom draws", 1.3,
                      [] {
                          const double ours = command_seconds(
                              "command Multinomial1Click\nset NoNodes = 100\nset NoGraphs = 1\nset NoTrials = 9900\n"
                              "set RandSeed = 3\nset WhatProbs = Matrix\nset OutputFn = mult\nok");
                          // 100 nodes have 100 x 99 = 9,900 cells off the diagonal. A case passes
                          // about half of them on average, which makes some 49 million draws.
                          const std::int64_t draws = multinomial_draws(9900, 9900, 3);
                          return Measurement{ours, seconds([&] {
                                                 Seed seed(-3);
                                                 float sum = 0;
                                                 for (std::int64_t d = 0; d < draws; ++d)
                                                     sum += ShuffledSystemRandom(seed);
                                                 keep(sum);
                                             })};
                      });

}  // namespace
}  // namespace kovalt::bench

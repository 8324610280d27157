// Whole commands with their defaults on the 5,000-node power-law network, each against igraph's routine for the same
// measure plus what the command cannot avoid: a plain read of its input, a plain write of as many bytes as it saves,
// and the bare formatting loop of the cells that it prints.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"
#include "printing.h"

namespace kovalt::bench {
namespace {

std::set<std::filesystem::path> files_here() {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files.insert(entry.path());
    return files;
}

/// The bytes of the datasets that appeared since `before`.
std::uintmax_t new_dataset_bytes(const std::set<std::filesystem::path>& before) {
    std::uintmax_t size = 0;
    for (const auto& path : files_here()) {
        const std::string extension = path.extension().string();
        if (!before.contains(path) && (extension == ".##h" || extension == ".##d"))
            size += std::filesystem::file_size(path);
    }
    return size;
}

/// Plays the script on "net", saved as a dataset of dense cells as most users' files are, then times the yardstick: the
/// plain read, `routine` on the same network, the plain write and the formatting of the printed datasets. `check`
/// compares the results once both have run.
Measurement against_igraph(std::string_view script, const std::function<void(igraph_t*)>& routine,
                           std::initializer_list<std::string> printed, const std::function<void()>& check = {},
                           int runs = 3) {
    const tnodelist network = power_law_network(5000);
    save_dataset("net", network);
    IgraphGraph graph = to_igraph(network);
    const auto before = files_here();
    const double ours = command_seconds(script, runs);
    const std::uintmax_t saved = new_dataset_bytes(before);
    std::vector<tsmat> tables;
    for (const std::string& name : printed) tables.push_back(load_dataset(name));
    const auto yardstick = [&] {
        read_plainly("net.##d");
        routine(graph);
        write_plainly(saved);
        for (const tsmat& table : tables) format_all(table);
    };
    const Measurement times{ours, seconds(yardstick, runs)};
    if (check) check();
    return times;
}

void require_close(double ours, double theirs, std::string_view what) {
    if (std::abs(ours - theirs) > 1e-4 * std::max(1.0, std::abs(theirs)))
        throw std::runtime_error(fmt::format("The {} differ from igraph's: {} against {}.", what, ours, theirs));
}

/// Structural holes with the method that `choice` sets; `constraints` is the column of the constraints that igraph
/// measures the same way, or 0.
Measurement holes_against_igraph(std::string_view choice, int constraints) {
    IgraphVector theirs(igraph_vector_init, 0);
    return against_igraph(
        fmt::format("command StructuralHoles2Click\nset InputFn = net\n{}ok", choice),
        [&](igraph_t* graph) { igraph_constraint(graph, theirs, igraph_vss_all(), nullptr); }, {"net-SH"},
        [&] {
            const tsmat measures = load_dataset("net-SH");
            for (int node = 1; constraints > 0 && node <= measures.nr(); node += 97)
                require_close(measures(node, constraints), igraph_vector_get(theirs, node - 1), "constraints");
        });
}

// The ego-network model reads an alter's ties within the ego network alone, which igraph's constraint does not.
const Job ego_holes("Structural holes, ego networks, 5,000 nodes, power law",
                    "plain read, write, printing, igraph_constraint", 1.5, [] { return holes_against_igraph("", 0); });

const Job whole_holes("Structural holes, whole network, 5,000 nodes, power law",
                      "plain read, write, printing, igraph_constraint", 1.5, [] {
                          return holes_against_igraph(
                              "set pMethod = Whole network model -- includes alter ties outside of egonet\n", 3);
                      });

// The form's defaults exclude ties to self, which igraph leaves out as loops.
const Job degree("Degree, 5,000 nodes, power law", "plain read, write, printing, igraph_degree", 1.3, [] {
    IgraphVectorInt theirs(igraph_vector_int_init, 0);
    return against_igraph(
        "command Degree2Click\nset InputFn = net\nok",
        [&](igraph_t* graph) { igraph_degree(graph, theirs, igraph_vss_all(), IGRAPH_ALL, false); },
        {"net-deg", "net-degcz"},
        [&] {
            const tsmat degrees = load_dataset("net-deg");
            for (int node = 1; node <= degrees.nr(); ++node)
                require_close(degrees(node, 1), igraph_vector_int_get(theirs, node - 1), "degrees");
        });
});

// It shares the constraint with the whole-network model; its dyadic tables are too large to keep at 5,000 nodes.
const Job older_holes("Structural holes (older form), 5,000 nodes, power law",
                      "plain read, write, printing, igraph_constraint", 1.3, [] {
                          IgraphVector theirs(igraph_vector_init, 0);
                          return against_igraph(
                              "command StructuralHoles1Click\nset InputFn = net\nok",
                              [&](igraph_t* graph) { igraph_constraint(graph, theirs, igraph_vss_all(), nullptr); },
                              {"Holes"},
                              [&] {
                                  const tsmat measures = load_dataset("Holes");
                                  for (int node = 1; node <= measures.nr(); node += 97)
                                      require_close(measures(node, 3), igraph_vector_get(theirs, node - 1),
                                                    "constraints");
                              });
                      });

/// What the script adds to the memory held once its dialog has run on a small network, in MB, while it reads the
/// 20,000-node power-law network saved as dense cells (1.6 GB); and that network's arcs.
std::pair<double, double> dense_file_peak(std::string_view script) {
    save_dataset("net", power_law_network(100));
    command_seconds(script, 1);
    double arcs = 0;
    {
        const tnodelist network = power_law_network(20000);
        save_dataset("net", network);
        arcs = static_cast<double>(network.countarcs());
    }
    const double before = resident_megabytes();
    command_seconds(script, 1);
    return {peak_megabytes_since_resident() - before, arcs};
}

/// Cells as SparseRows hold them: a column and a value each, and where each of the 20,000 rows starts.
double sparse_cells_bytes(double cells) { return cells * (sizeof(int) + sizeof(float)) + 20001 * sizeof(std::size_t); }

constexpr double run_bytes = 8192 * sizeof(float);

// Beyond what the suite holds before: the ties of one matrix as read, its scores (the sums, raw and normalized scores
// both ways in double and the table of four single columns) and one run of single-precision cells. The ties grow as
// they are read, and while their arrays move they are held twice over.
const Job degree_memory("Degree, 20,000 nodes, dense file: peak MB", "its ties, its scores and a run, MB", 2, [] {
    const auto [added, arcs] = dense_file_peak("command Degree2Click\nset InputFn = net\nok");
    constexpr double scores = 20000 * (6 * sizeof(double) + 4 * sizeof(float));
    return Measurement{added, (sparse_cells_bytes(arcs) + scores + run_bytes) / 0x1p20};
});

// Beyond what the suite holds before: the ties as read and turned round, each tie's two strengths and its alter (an int
// and two doubles), and one run of single-precision cells.
const Job older_holes_memory(
    "Structural holes (older form), 20,000 nodes, dense file: peak MB",
    "its ties both ways, their strengths and a run, MB", 1.5, [] {
        const auto [added, arcs] = dense_file_peak("command StructuralHoles1Click\nset InputFn = net\nok");
        const double strengths = arcs * (sizeof(int) + 2 * sizeof(double));
        return Measurement{added, (2 * sparse_cells_bytes(arcs) + strengths + run_bytes) / 0x1p20};
    });

const Job modularity_hierarchy("Hierarchical, Newman method, 5,000 nodes, power law",
                               "plain read, write, printing, igraph_community_fastgreedy", 1.5, [] {
                                   IgraphVector modularity(igraph_vector_init, 0);
                                   return against_igraph(
                                       "command Hierarchical1Click\nset InputFn = net\nset Similarities = "
                                       "Similarities\nset WhichMethod = Newman community detection algorithm\nok",
                                       [&](igraph_t* graph) {
                                           IgraphMatrixInt merges(igraph_matrix_int_init, 0, 0);
                                           igraph_community_fastgreedy(graph, nullptr, merges, modularity, nullptr);
                                       },
                                       {"CS", "Part", "ClusterMetrics"}, {}, 1);
                               });

const Job k_core("K-Core, 5,000 nodes, power law", "plain read, write, printing, igraph_coreness", 1.3, [] {
    IgraphVectorInt theirs(igraph_vector_int_init, 0);
    return against_igraph(
        "command KCore1Click\nset InputFn = net\nok",
        [&](igraph_t* graph) { igraph_coreness(graph, theirs, IGRAPH_ALL); }, {"K-Coreness", "KCores"},
        [&] {
            const tsmat coreness = load_dataset("K-Coreness");
            for (int node = 1; node <= coreness.nr(); ++node)
                require_close(coreness(node, 1), igraph_vector_int_get(theirs, node - 1), "core numbers");
        });
});

// Beyond what the suite holds once the dialog has run on a small network: the arcs as read and their symmetrized
// lists (each a Graph of an int an arc and a size_t a node) and one run of single-precision cells.
const Job k_core_memory("K-Core, 20,000 nodes, dense file: peak MB", "its neighbour lists and a run, MB", 1, [] {
    const auto [added, arcs] = dense_file_peak("command KCore1Click\nset InputFn = net\nok");
    const double lists = 2 * (arcs * sizeof(int) + 20001 * sizeof(std::size_t));
    return Measurement{added, (lists + run_bytes) / 0x1p20};
});

const Job egonet_density("Egonet Density, 5,000 nodes, power law",
                         "plain read, write, igraph_transitivity_local_undirected", 1.5, [] {
                             IgraphVector theirs(igraph_vector_init, 0);
                             return against_igraph("command EgonetDensity1Click\nset InputFn = net\nok",
                                                   [&](igraph_t* graph) {
                                                       igraph_transitivity_local_undirected(
                                                           graph, theirs, igraph_vss_all(), IGRAPH_TRANSITIVITY_ZERO);
                                                   },
                                                   {});
                         });

const Job clustering_coefficient("Clustering Coefficient, 5,000 nodes, power law",
                                 "plain read, write, printing, local, average and global transitivity", 1.3, [] {
                                     IgraphVector local(igraph_vector_init, 0);
                                     igraph_real_t average = 0, global = 0;
                                     return against_igraph(
                                         "command ClusteringCoefficient1Click\nset pifn = net\nok",
                                         [&](igraph_t* graph) {
                                             igraph_transitivity_local_undirected(graph, local, igraph_vss_all(),
                                                                                  IGRAPH_TRANSITIVITY_ZERO);
                                             igraph_transitivity_avglocal_undirected(graph, &average,
                                                                                     IGRAPH_TRANSITIVITY_ZERO);
                                             igraph_transitivity_undirected(graph, &global, IGRAPH_TRANSITIVITY_ZERO);
                                         },
                                         {"ClusteringCoefficients"},
                                         [&] {
                                             const tsmat overall = load_dataset("OverallCC");
                                             require_close(overall(1, 2), global, "overall coefficients");
                                         });
                                 });

const Job transitivity("Transitivity, 5,000 nodes, power law", "plain read, write, igraph_transitivity_undirected", 1.3,
                       [] {
                           igraph_real_t theirs = 0;
                           return against_igraph(
                               "command ransitivity1Click\nset InputFn = net\nok",
                               [&](igraph_t* graph) {
                                   igraph_transitivity_undirected(graph, &theirs, IGRAPH_TRANSITIVITY_ZERO);
                               },
                               {}, [&] { require_close(load_dataset("net-transit")(1, 1), theirs, "transitivities"); });
                       });

const Job node_betweenness(
    "Node Betweenness, 5,000 nodes, power law", "plain read, write, printing, igraph_betweenness", 0.6, [] {
        IgraphVector theirs(igraph_vector_init, 0);
        return against_igraph(
            "command Nodes1Click\nset InputFn = net\nok",
            [&](igraph_t* graph) { igraph_betweenness(graph, theirs, igraph_vss_all(), false, nullptr); }, {"net-bet"},
            [&] {
                // Both count each pair of an undirected network once.
                const tsmat scores = load_dataset("net-bet");
                for (int node = 1; node <= scores.nr(); ++node)
                    require_close(scores(node, 1), igraph_vector_get(theirs, node - 1), "betweenness scores");
            });
    });

// Beyond what the suite holds once the dialog has run on a small network, against the ties as read (an int an arc and
// a size_t a node, with as much room again from the list's growth), the arcs of one source's geodesics (two ints an
// arc) and one run of single-precision cells. The limit leaves room for the report's text of a row a node, which the
// log holds as it is printed and shown.
const Job node_betweenness_memory("Node Betweenness, 20,000 nodes, dense file: peak MB",
                                  "its neighbour lists and a run, MB", 2, [] {
                                      const auto [added, arcs] =
                                          dense_file_peak("command Nodes1Click\nset InputFn = net\nok");
                                      const double ties = 2 * (arcs * sizeof(int) + 20001 * sizeof(std::size_t));
                                      const double geodesics = arcs * 2 * sizeof(int);
                                      return Measurement{added, (ties + geodesics + run_bytes) / 0x1p20};
                                  });

const Job dense_cliques("Cliques, overlaps off, 5,000 nodes, dense file", "plain read, write, igraph_maximal_cliques",
                        1.3, [] {
                            igraph_integer_t theirs = 0;
                            return against_igraph(
                                "command Clique1Click\nset InputFn = net\nset Analyse = NO\nset OutputClique = "
                                "sets\nset OutputProx = shares\nok",
                                [&](igraph_t* graph) {
                                    Owned<igraph_vector_int_list_t, igraph_vector_int_list_destroy> found(
                                        igraph_vector_int_list_init, 0);
                                    igraph_maximal_cliques(graph, found, 3, 0);
                                    theirs = igraph_vector_int_list_size(found);
                                },
                                {},
                                [&] {
                                    if (load_dataset("sets").nc() != theirs)
                                        throw std::runtime_error("igraph finds other cliques");
                                });
                        });

const Job dense_eigenvector("Eigenvector, fast, 5,000 nodes, dense file",
                            "plain read, write, printing, igraph_eigenvector_centrality", 1.3, [] {
                                IgraphVector theirs(igraph_vector_init, 0);
                                igraph_arpack_options_t options;
                                igraph_arpack_options_init(&options);
                                return against_igraph(
                                    "command Eigenvector1Click\nset InputFn = net\nset pMethod = Fast - for large "
                                    "matrices\nset Output = scores\nok",
                                    [&](igraph_t* graph) {
                                        igraph_eigenvector_centrality(graph, theirs, nullptr, false, false, nullptr,
                                                                      &options);
                                    },
                                    {"scores"},
                                    [&] {
                                        // igraph scales its largest score to 1, ours are of unit length.
                                        const tsmat scores = load_dataset("scores");
                                        const double scale = scores(1, 1) / igraph_vector_get(theirs, 0);
                                        for (int node = 1; node <= scores.nr(); node += 97)
                                            if (std::abs(scores(node, 1) -
                                                         scale * igraph_vector_get(theirs, node - 1)) > 1e-3)
                                                throw std::runtime_error("The scores differ from igraph's.");
                                    });
                            });

}  // namespace
}  // namespace kovalt::bench

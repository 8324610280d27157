// Whole commands on the network that analysts mostly bring: large, sparse, with power-law degrees and clustering.

#include <stdexcept>
#include <vector>

#include <Eigen/Eigenvalues>

#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "dataset/older_matrix.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

// The two output names matter to the job below, which measures both files and reads "sets" back.
constexpr std::string_view cliques_script =
    "command Clique1Click\nset InputFn = net\nset Analyse = NO\nset OutputClique = sets\nset OutputProx = shares\nok";
constexpr std::string_view fast_eigenvector_script =
    "command Eigenvector1Click\nset InputFn = net\nset pMethod = Fast - for large matrices\nset Output = scores\nok";
constexpr std::string_view profile_script = "command Profile2Click\nset InputFn = net\nok";
constexpr std::string_view slow_eigenvector_script =
    "command Eigenvector1Click\nset InputFn = net\nset pMethod = Slow & super accurate\nset Output = scores\nok";

// Stores the network under the name that the scripts read and hands back the same network for
// igraph, so both sides work on the same ties.
IgraphGraph saved_network(int n) {
    const tnodelist network = power_law_network(n);
    save_dataset("net", network);
    return to_igraph(network);
}

const Job cliques("Cliques, overlaps off, 5,000 nodes, power law", "plain read, plain write, igraph_maximal_cliques",
                  1.5, [] {
                      IgraphGraph graph = saved_network(5000);
                      const double ours = command_seconds(cliques_script);
                      // Taken after the command has run, since its output files have to exist. The
                      // yardstick then writes as many bytes as the command did.
                      const std::uintmax_t saved = bytes_of({"sets", "shares"});
                      std::size_t theirs = 0;
                      const auto yardstick = [&] {
                          read_plainly("net.##d");
                          // Made inside the yardstick, so every repetition starts from an empty
                          // list and frees its cliques at the end.
                          Owned<igraph_vector_int_list_t, igraph_vector_int_list_destroy> found(
                              igraph_vector_int_list_init, 0);
                          // Cliques of at least 3 nodes; a maximum of 0 means no upper limit to
                          // igraph.
                          igraph_maximal_cliques(graph, found, 3, 0);
                          theirs = igraph_vector_int_list_size(found);
                          write_plainly(saved);
                      };
                      const Measurement times{ours, seconds(yardstick)};
                      // The saved sets have a column for each clique. The comparison of the counts
                      // waits until both timings are done, so loading the result costs neither
                      // side anything.
                      if (load_dataset("sets").nc() != static_cast<int>(theirs))
                          throw std::runtime_error("igraph finds other cliques");
                      return times;
                  });

const Job cliques_memory("Cliques, overlaps off, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    // The network is a temporary that is gone when this statement ends, so it is not held in
    // memory beside the command's own copy.
    save_dataset("net", power_law_network(10000));
    command_seconds(cliques_script, 1);
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

const Job fast_eigenvector("Eigenvector, fast, 5,000 nodes, power law", "plain read, igraph_eigenvector_centrality",
                           1.5, [] {
                               IgraphGraph graph = saved_network(5000);
                               const double ours = command_seconds(fast_eigenvector_script);
                               // Starts empty; igraph resizes it to one score a node.
                               IgraphVector theirs(igraph_vector_init, 0);
                               igraph_arpack_options_t options;
                               igraph_arpack_options_init(&options);
                               // The graph is already built, so the plain read stands in for the
                               // loading that the command has to do.
                               const auto yardstick = [&] {
                                   read_plainly("net.##d");
                                   igraph_eigenvector_centrality(graph, theirs, nullptr, false, false, nullptr,
                                                                 &options);
                               };
                               const Measurement times{ours, seconds(yardstick)};
                               const tsmat scores = load_dataset("scores");
                               // igraph scales its largest score to 1, ours are of unit length.
                               const double scale = scores(1, 1) / igraph_vector_get(theirs, 0);
                               // Every 97th node is enough of a sample: 1, 98, 195 and so on, 52
                               // of the 5,000. The scale comes from node 1, which also evens out a
                               // difference of sign between the two vectors.
                               for (int node = 1; node <= scores.nr(); node += 97)
                                   if (std::abs(scores(node, 1) - scale * igraph_vector_get(theirs, node - 1)) > 1e-3)
                                       throw std::runtime_error("The scores differ from igraph's.");
                               return times;
                           });

const Job fast_eigenvector_memory("Eigenvector, fast, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    save_dataset("net", power_law_network(10000));
    command_seconds(fast_eigenvector_script, 1);
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

const Job slow_eigenvector("Eigenvector, slow, 2,000 nodes, power law", "Eigen's eigenvalues alone", 1.5, [] {
    const tnodelist network = power_law_network(2000);
    save_dataset("net", network);
    // The dense matrix is filled before the clock starts, so the yardstick is charged for the
    // eigenvalues alone. Eigen counts from 0, the node list from 1.
    Eigen::MatrixXd matrix = Eigen::MatrixXd::Zero(network.nr(), network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) matrix(ego - 1, alter - 1) = 1;
    }
    // Lives outside the yardstick so that the result can still be used after the timing.
    double largest = 0;
    const auto yardstick = [&] {
        // The constructor does the whole computation. It reads just one triangle of the matrix, so
        // the ties must be symmetric for the answer to hold.
        const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(matrix, Eigen::EigenvaluesOnly);
        largest = solver.eigenvalues().maxCoeff();
    };
    const Measurement times{command_seconds(slow_eigenvector_script, 1), seconds(yardstick, 1)};
    keep(largest);
    return times;
});

const Job profile_equivalence("Profile equivalence, 5,000 nodes, power law", "loading and saving", 3, [] {
    save_dataset("net", power_law_network(5000));
    const double ours = command_seconds(profile_script, 1);
    // The command's results are loaded ahead of the timing. The yardstick then reads the same
    // input and writes the same two tables under other names, leaving the originals as they are.
    const tsmat equivalence = load_dataset("SE");
    const timat indicators = load_dataset<timat>("SEPart");
    const auto load_and_save = [&] {
        keep(load_dataset("net"));
        save_dataset("again", equivalence);
        // Saved as 16-bit values under the older conventions, unlike the table above, which takes
        // the defaults.
        save_dataset("again-part", indicators, older_conventions(datatype_of<std::int16_t>));
    };
    return Measurement{ours, seconds(load_and_save)};
});

const Job profile_memory("Profile equivalence, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    save_dataset("net", power_law_network(10000));
    command_seconds(profile_script, 1);
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

const Job autocorrelation_memory("Moran/Geary, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    save_dataset("net", power_law_network(10000));
    tsmat traits(10000, 1);
    // Gives values from 0 to 25 in steps of a quarter: node 1 gets 37 / 4 = 9.25, and node 3 gets
    // 111 % 101 = 10, so 2.5. As 101 is prime, the pattern repeats only after 101 nodes.
    for (int node = 1; node <= traits.nr(); ++node) traits(node, 1) = static_cast<float>(node * 37 % 101) / 4;
    save_dataset("traits", traits);
    // Both datasets must be saved by now, since the script refers to them by name. A single run is
    // enough for a peak.
    command_seconds("command IntervalAttributes1Click\nset InputFn = net\nset Attributes = traits\nok", 1);
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

}  // namespace
}  // namespace kovalt::bench

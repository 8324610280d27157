/*
 * Times clique finding, clustering, SVD and factor analysis. Cliques and modularity run against
 * igraph on the same network; the other jobs run the same work on half as many items or rows, so
 * that their ratio shows how the time grows. Those growth jobs alternate the two sizes and compare
 * the shortest time of each. Inputs are built or saved before the clock starts.
 */
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "graph/subgroups.h"
#include "harness.h"
#include "networks.h"
#include "numeric/clustering/greedy_modularity.h"
#include "numeric/clustering/hierarchical_clustering.h"

namespace kovalt::bench {
namespace {

const Job cliques("Cliques, 300 nodes at density 0.2", "igraph_maximal_cliques", 1, [] {
    // A mean degree of 60 among 299 possible neighbours gives the density of 0.2.
    const tnodelist network = sparse_network(300, 60);
    IgraphGraph graph = to_igraph(network);
    std::size_t ours = 0, theirs = 0;
    const auto with_igraph = [&] {
        Owned<igraph_vector_int_list_t, igraph_vector_int_list_destroy> found(igraph_vector_int_list_init, 0);
        // Cliques of at least 3 nodes, the same minimum as ours; 0 sets no upper bound.
        igraph_maximal_cliques(graph, found, 3, 0);
        theirs = igraph_vector_int_list_size(found);
    };
    const Measurement times{seconds([&] { ours = FindMaximalCliques(network, 3).size(); }, 9), seconds(with_igraph, 9)};
    // Only the numbers of cliques are compared, not their members.
    if (ours != theirs) throw std::runtime_error("igraph finds other cliques");
    return times;
});

/// Symmetric, and taking so many different values.
tsmat random_similarities(int n, unsigned values) {
    tsmat similarities(n, n);
    std::mt19937 random(1);
    for (int i = 2; i <= n; ++i) {
        // Whole numbers below a million are exact in a float, so different draws stay different.
        // With `values` = 1 each remainder is 0, and all pairs tie.
        for (int j = 1; j < i; ++j) similarities(i, j) = similarities(j, i) = static_cast<float>(random() % values);
    }
    return similarities;
}

// Takes one run only; repeating is left to the caller, which has to alternate the sizes.
double clustering_seconds(const tsmat& similarities) {
    return seconds(
        [&] { keep(JohnsonClusteringToMatrix(similarities, Proximity::similarity, Linkage::weighted_average)); }, 1);
}

/// The sizes take turns, so that a busy spell of the computer slows both.
Measurement growth_of_clustering(unsigned values) {
    const tsmat large = random_similarities(2000, values), small = random_similarities(1000, values);
    std::vector<double> large_times, small_times;
    for (int run = 0; run < 25; ++run) {
        large_times.push_back(clustering_seconds(large));
        small_times.push_back(clustering_seconds(small));
    }
    // Other work on the computer can only lengthen a run, so the shortest is the best estimate.
    return {std::ranges::min(large_times), std::ranges::min(small_times)};
}

// Twice the items means four times the cells. Quadratic work therefore gives a ratio near 4,
// within the limit of 5, while cubic work would give about 8. Even a million values repeat among
// the 1,999,000 pairs of the large matrix.
const Job clustering("Clustering, 2,000 items", "1,000 items", 5, [] { return growth_of_clustering(1'000'000); });
// The same limit where each choice of the closest pair is a tie, so that ties cannot bring back a
// slower growth.
const Job tied_clustering("Clustering, 2,000 items, all tied", "1,000 items", 5,
                          [] { return growth_of_clustering(1); });

// Turns the lists of alters into a full matrix with 1 for each tie, the form that our clustering
// functions take.
tsmat weights_of(const tnodelist& network) {
    tsmat weights(network.nr(), network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) weights(ego, alter) = 1;
    }
    return weights;
}

/// The 3,000-node network of mean degree 10, and the same for igraph.
struct ModularityNetwork {
    explicit ModularityNetwork(const tnodelist& network = sparse_network(3000, 10))
        : weights(weights_of(network)), graph(to_igraph(network)) {}

    /// The merges and Q of each level; with `groups`, the partition into so many.
    void with_igraph(int groups = 0) {
        Owned<igraph_matrix_int_t, igraph_matrix_int_destroy> merges(igraph_matrix_int_init, 0, 0);
        IgraphVector modularity(igraph_vector_init, 0);
        igraph_community_fastgreedy(graph, nullptr, merges, modularity, nullptr);
        keep(modularity);
        if (groups == 0) return;
        IgraphVectorInt membership(igraph_vector_int_init, 0);
        // Each merge leaves one group fewer, so 3,000 nodes reach 2 groups after 2,998 merges. The
        // merges must go that far, which they do not if the network has more components than
        // `groups`.
        igraph_community_to_membership(merges, weights.nr(), weights.nr() - groups, membership, nullptr);
        keep(membership);
    }

    tsmat weights;
    IgraphGraph graph;
};

const Job greedy_modularity("Greedy modularity into 2 groups, 3,000 nodes", "igraph_community_fastgreedy", 2, [] {
    ModularityNetwork network;
    // The matrix and the graph are built once, outside both timings, so neither side pays for
    // conversion.
    return Measurement{seconds([&] { keep(GreedyModularityClustering(network.weights, 2)); }, 5),
                       seconds([&] { network.with_igraph(2); }, 5)};
});

const Job newman_clustering("Newman clustering, every level, 3,000 nodes", "igraph_community_fastgreedy", 2, [] {
    ModularityNetwork network;
    // No number of groups is passed, so igraph stops after its merges and modularity and does not
    // work out a membership.
    return Measurement{seconds([&] { keep(NewmanClustering(network.weights, Proximity::similarity)); }, 5),
                       seconds([&] { network.with_igraph(); }, 5)};
});

/// The whole command: loading, clustering, the report and every dataset saved.
double hierarchical_seconds(std::string_view input) {
    return command_seconds(fmt::format("command Hierarchical1Click\nset InputFn = {}\nset Similarities = Similarities\n"
                                       "set WhichMethod = WTD_AVERAGE (average between all pairs)\n"
                                       "set ComputeUlt = Yes\nset DiagramType = None\nok",
                                       input),
                           1);
}

// The limit is that of the clustering jobs above, but here the files count too: the input and the
// square results also grow fourfold when the items double.
const Job hierarchical("Hierarchical, WTD_AVERAGE with ultrametric, 2,000 items", "1,000 items", 5, [] {
    save_dataset("large", random_similarities(2000, 1'000'000));
    save_dataset("small", random_similarities(1000, 1'000'000));
    std::vector<double> large_times, small_times;
    // Three rounds are fewer than the 25 above, because each run is a whole command with its
    // loading and saving.
    for (int run = 0; run < 3; ++run) {
        large_times.push_back(hierarchical_seconds("large"));
        small_times.push_back(hierarchical_seconds("small"));
    }
    return Measurement{std::ranges::min(large_times), std::ranges::min(small_times)};
});

tsmat random_cells(int n, int m) {
    tsmat cells(n, m);
    std::mt19937 random(2);
    for (float& cell : cells.cells()) cell = static_cast<float>(random() % 100);
    return cells;
}

double svd_seconds(std::string_view input) {
    return command_seconds(
        fmt::format("command SVD1Click\nset InputFn = {}\nset NoFactors = 3\nset Reconstruct = Yes\nok", input), 1);
}

// Only the rows double; the columns stay at 200. Work linear in the rows gives a ratio of 2, and
// the limit allows a tenth more. Anything that built a rows-by-rows matrix would tend towards 4
// and fail.
const Job svd_command("SVD, K = 3 with reconstruction, 4,000 x 200", "2,000 x 200", 2.2, [] {
    save_dataset("large", random_cells(4000, 200));
    save_dataset("small", random_cells(2000, 200));
    std::vector<double> large_times, small_times;
    for (int run = 0; run < 3; ++run) {
        large_times.push_back(svd_seconds("large"));
        small_times.push_back(svd_seconds("small"));
    }
    return Measurement{std::ranges::min(large_times), std::ranges::min(small_times)};
});

double factor_seconds(std::string_view input) {
    return command_seconds(fmt::format("command FactorAnalysis1Click\nset InputFn = {}\n"
                                       "set Method = Principal Components\nset Rotation = Varimax\nok",
                                       input),
                           1);
}

// Again only the cases double, so scores and loadings must come at a cost linear in the cases to
// stay under 2.2.
const Job factor_analysis("Factor Analysis, varimax with scores, 4,000 cases x 200", "2,000 cases", 2.2, [] {
    save_dataset("large", random_cells(4000, 200));
    save_dataset("small", random_cells(2000, 200));
    std::vector<double> large_times, small_times;
    for (int run = 0; run < 3; ++run) {
        large_times.push_back(factor_seconds("large"));
        small_times.push_back(factor_seconds("small"));
    }
    return Measurement{std::ranges::min(large_times), std::ranges::min(small_times)};
});

}  // namespace
}  // namespace kovalt::bench

/*
 * Measures two partition routines on sparse networks spread out into full matrices. The modularity
 * tabu search is timed per iteration at 2,000 and at 1,000 nodes, with a counting wrapper around
 * the fit to tell how many iterations a run made. The density table is set against a plain sum
 * over the same cells. Both begin from blocks dealt out by node number, so the input is the same
 * in every run.
 */
#include <algorithm>
#include <vector>

#include "harness.h"
#include "networks.h"
#include "numeric/blocks/block_density.h"
#include "numeric/clustering/modularity_fit.h"

namespace kovalt::bench {
namespace {

tsmat as_matrix(const tnodelist& network) {
    tsmat m(network.nr(), network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) m(ego, alter) = 1;
    }
    return m;
}

/// Counts the iterations of a search, one fit after each move.
struct CountedFit {
    ModularityFit& fit;
    int fits = 0;

    float operator()(const tivec& partition, int& stop) { return ++fits, fit(partition, stop); }
    // Trial moves pass through uncounted; were they counted too, the time would be divided by far
    // more than the iterations.
    float move_fit(const tivec& partition, int node, int to, int& stop) {
        return fit.move_fit(partition, node, to, stop);
    }
    void moved(const tivec& partition, int node, int from) { fit.moved(partition, node, from); }
};

double seconds_per_iteration(const tsmat& network) {
    ModularityFit modularity(network, 4, false);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        tivec partition(network.nr());
        // Blocks run from 1 to 4: node 1 gets 2, node 3 gets 4, node 4 gets 1.
        for (int i = 1; i <= partition.n(); ++i) partition[i] = 1 + i % 4;
        CountedFit counted{modularity};
        const double time = seconds([&] { keep(TabuPartition(partition, {.k = 4, .iterations = 5}, counted)); }, 1);
        // The first whole fit scores the starting partition, so 6 counted fits stand for 5
        // iterations. The lower bound of 1 avoids a division by zero when the search ends right
        // after that first fit.
        best = std::min(best, time / std::max(counted.fits - 1, 1));
    }
    return best;
}

const Job modularity_tabu("Modularity tabu search, 4 factions, 2,000 nodes: per iteration", "1,000 nodes", 2.5, [] {
    const tsmat large = as_matrix(sparse_network(2000, 10)), small = as_matrix(sparse_network(1000, 10));
    return Measurement{seconds_per_iteration(large), seconds_per_iteration(small)};
});

const Job density_table("Density table, 3,000 nodes in 10 blocks", "summing the cells", 1.5, [] {
    const tsmat network = as_matrix(sparse_network());
    tivec blocks(network.nr());
    for (int i = 1; i <= blocks.n(); ++i) blocks[i] = 1 + i % 10;
    const auto bare_sum = [&] {
        double total = 0;
        for (const float cell : network.cells()) total += cell;
        keep(total);
    };
    return Measurement{seconds([&] { keep(BlockDensityTable(network, blocks, blocks, 10, 10, false)); }, 9),
                       seconds(bare_sum, 9)};
});

}  // namespace
}  // namespace kovalt::bench

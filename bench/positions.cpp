/*
 * Benchmarks the commands and searches that sort nodes into positions, along with the pairwise
 * similarities that such work rests on. Jobs of one kind run the same work at two sizes, so that
 * the ratio shows how the cost grows; others set a command against a bare loop over the same data.
 * Commands get their input through datasets saved under short names, which the scripts then
 * repeat, so the saving has to come first. Where the length of a search depends on the data, its
 * iterations are counted and the time is divided by them.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/random.h"
#include "commands.h"
#include "dataset/dataset.h"
#include "graph/automorphisms.h"
#include "harness.h"
#include "networks.h"
#include "numeric/blocks/automorphic_blockmodel.h"
#include "numeric/blocks/regular_blockmodel.h"
#include "numeric/blocks/structural_blockmodel.h"
#include "numeric/clustering/concor.h"
#include "numeric/partition_search/polish.h"
#include "numeric/partition_search/random_starts.h"
#include "numeric/partition_search/seed_partition.h"

namespace kovalt::bench {
namespace {

tsmat matrix_of_ties(const tnodelist& network) {
    tsmat m(network.nr(), network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) m(ego, alter) = 1;
    }
    return m;
}

/// The sizes take turns, so that a busy spell of the computer slows both.
Measurement alternating(const std::function<double()>& large, const std::function<double()>& small, int runs) {
    std::vector<double> large_times, small_times;
    for (int run = 0; run < runs; ++run) {
        large_times.push_back(large());
        small_times.push_back(small());
    }
    // The smallest time is the one least disturbed by other work. There must be at least one run,
    // since the minimum of an empty vector is undefined.
    return {std::ranges::min(large_times), std::ranges::min(small_times)};
}

const Job core_periphery("Categorical core/periphery, density, 2,000 nodes", "1,000 nodes", 5, [] {
    // Both datasets are written before the first timing, because the runs switch between the two
    // names.
    save_dataset("large", matrix_of_ties(sparse_network(2000, 10)));
    save_dataset("small", matrix_of_ties(sparse_network(1000, 10)));
    const auto run = [](std::string_view name) {
        return command_seconds(
            fmt::format("command Partition1Click\nset InputFn = {}\nset Algorithm = DENSITY\nok", name), 1);
    };
    return alternating([&] { return run("large"); }, [&] { return run("small"); }, 3);
});

/// Rows and columns of a two-mode matrix tied at random.
tsmat two_mode(int n, double density) {
    tsmat m(n, n);
    // The generator is made anew with a fixed seed, so a given size and density yields the same
    // matrix in every call.
    std::mt19937 random(2);
    std::bernoulli_distribution tie(density);
    for (float& cell : m.cells()) cell = tie(random) ? 1.0f : 0.0f;
    return m;
}

// Doubling both modes makes four times the cells: about 16,000 expected ties against 4,000.
const Job factions("2-Mode Factions, 400 x 400 at density 0.1", "200 x 200", 5, [] {
    save_dataset("large", two_mode(400, 0.1));
    save_dataset("small", two_mode(200, 0.1));
    const auto run = [](std::string_view name) {
        return command_seconds(fmt::format("command N2ModeFactions1Click\nset Inputfn = {}\nok", name), 1);
    };
    return alternating([&] { return run("large"); }, [&] { return run("small"); }, 1);
});

/// The tabu iterations that the command makes: its one further start, replayed from the same seed.
int tabu_iterations(const tsmat& network, int seed) {
    // A local copy of the counting wrapper that sends whole fits, trial moves and notices of moves
    // on to the fit it refers to, and counts the whole fits alone.
    struct Counted {
        StructuralErrorFit& fit;
        int fits = 0;
        float operator()(const tivec& p, int& stop) { return ++fits, fit(p, stop); }
        float move_fit(const tivec& p, int node, int to, int& stop) { return fit.move_fit(p, node, to, stop); }
        void moved(const tivec& p, int node, int from) { fit.moved(p, node, from); }
    };
    StructuralErrorFit fit(network, 4);
    // The draws have to come in the command's order. The random blocks below are thrown away, but
    // drawing them moves the generator on, and without that the later start would be a different
    // one.
    const SeriesSeed series(system_generator, seed);
    (void)random_blocks(network.nr(), 4, series.generator());
    // This first start is replayed and improved with the plain fit, so nothing of it is counted.
    // The counted search sets out from the random trial further down, not from this partition.
    tivec start = InitialPartitionFromSeeds(structural_distances(network, false), 4);
    (void)PairSwapImprovement(start, 20, fit);
    // Moves the series on to the second start before anything is drawn for it; the other order
    // would take the trial from the wrong place in the series.
    series.next_start();
    tivec trial = random_start(RandomStart::uniform, network.nr(), 4, series.generator());
    Counted counted{fit};
    (void)TabuPartition(trial, {.k = 4, .iterations = 20, .tenure = 25, .target = 1e-7f}, counted);
    // One fit belongs to the start itself: 21 fits give 20 iterations. The result is at least 1,
    // so callers can divide by it.
    return std::max(counted.fits - 1, 1);
}

const Job blockmodel("Binary structural blockmodel, 400 nodes: per tabu iteration", "200 nodes", 5, [] {
    const tsmat large = matrix_of_ties(sparse_network(400, 10)), small = matrix_of_ties(sparse_network(200, 10));
    save_dataset("large", large);
    save_dataset("small", small);
    // The whole command is timed and then divided, so reading the data and the work outside the
    // tabu search are spread over the iterations as well.
    const auto run = [](std::string_view name, int iterations) {
        return command_seconds(fmt::format("command Binary1Click\nset InputFn = {}\nset NoBlocks = 4\n"
                                           "set RandomStarts = 2\nset MaxIterations = 20\nset RandomSeed = 9\nok",
                                           name),
                               1) /
               iterations;
    };
    // Counted once, outside the timed runs. The seed 9 has to match RandomSeed in the script, just
    // as the 4 blocks and 20 iterations in the replay match NoBlocks and MaxIterations; otherwise
    // the divisor would belong to another search.
    const int large_iterations = tabu_iterations(large, 9), small_iterations = tabu_iterations(small, 9);
    return alternating([&] { return run("large", large_iterations); }, [&] { return run("small", small_iterations); },
                       3);
});

/// Counts the iterations of a search, one whole fit after each move.
template <class Fit>
struct CountedFit {
    // Held by reference, so the fit must outlive the wrapper, and what it learns from a move stays
    // with it for the next trial.
    Fit& fit;
    int fits = 0;
    float operator()(const tivec& p, int& stop) { return ++fits, fit(p, stop); }
    float move_fit(const tivec& p, int node, int to, int& stop) { return fit.move_fit(p, node, to, stop); }
    void moved(const tivec& p, int node, int from) { fit.moved(p, node, from); }
};

/// The time of a tabu iteration in four blocks from random starts, with the series and tenure of a command.
template <class Fit>
double seconds_per_tabu_iteration(const tsmat& network, int iterations, int tenure) {
    // The fit is built once, outside the timing, and serves all five runs, while the counter is
    // new in each.
    Fit fit(network, 4, false);
    // The generator runs on through the five runs, so their starting partitions differ. It begins
    // from the same seed again at the other size.
    std::mt19937 random(3);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        tivec partition(network.nr());
        for (int& block : partition) block = static_cast<int>(random() % 4) + 1;
        CountedFit<Fit> counted{fit};
        const TabuOptions options{.k = 4, .iterations = iterations, .tenure = tenure, .target = 1e-7f};
        const double time = seconds([&] { keep(TabuPartition(partition, options, counted)); }, 1);
        // The division comes before the comparison, because runs from different starts may make
        // different numbers of iterations; the shortest run need not have the cheapest iteration.
        best = std::min(best, time / std::max(counted.fits - 1, 1));
    }
    return best;
}

template <class Fit>
Measurement tabu_growth(int iterations, int tenure) {
    const tsmat large = matrix_of_ties(sparse_network(400, 10)), small = matrix_of_ties(sparse_network(200, 10));
    return Measurement{seconds_per_tabu_iteration<Fit>(large, iterations, tenure),
                       seconds_per_tabu_iteration<Fit>(small, iterations, tenure)};
}

// The template argument picks the fit and the two numbers are iterations and tenure: 30 and 25
// here, 3 and 10 for the trophic job, 7 and 10 for the automorphic one.
const Job regular_tabu("Regular blockmodel, 400 nodes: per tabu iteration", "200 nodes", 5,
                       [] { return tabu_growth<RegularErrorFit>(30, 25); });
const Job trophic_tabu("Trophic blockmodel, 400 nodes: per tabu iteration", "200 nodes", 5,
                       [] { return tabu_growth<TrophicBlockFit>(3, 10); });
const Job automorphic_tabu("Automorphic blocks, 400 nodes: per tabu iteration", "200 nodes", 5,
                           [] { return tabu_growth<AutomorphicBlockFit>(7, 10); });

/// Five iterations of the first split of CONCOR over all nodes, from the correlations of their rows: a criterion
/// above 1 is never met.
double concor_seconds(int n) {
    // The correlations are worked out before the clock starts, so the figure covers the splitting
    // alone.
    const tsmat correlations = correlate_rows(matrix_of_ties(sparse_network(n, 10)), {});
    std::vector<int> everyone(n);
    // Node numbers start at 1 although the vector starts at 0: everyone[0] is node 1.
    for (int i = 0; i < n; ++i) everyone[i] = i + 1;
    return seconds([&] { keep(ConcorIterateAndSplit(correlations, everyone, positional_concor(1.5f, 5))); }, 3);
}

const Job concor("CONCOR, 5 iterations of the first split, 400 nodes", "200 nodes", 10, [] {
    return Measurement{concor_seconds(400), concor_seconds(200)};
});

/// Ten nodes with no symmetry: a path whose every node sends a chord of its own length further on.
tsmat asymmetric_network() {
    tsmat m(10, 10);
    for (int i = 1; i < 10; ++i) m(i, i + 1) = 1;
    // Node i is tied to node 2i + 2, which gives 1 to 4, 2 to 6, 3 to 8 and 4 to 10, with lengths
    // 3, 4, 5 and 6. No two chords are equally long.
    for (int i = 1; i <= 4; ++i) m(i, std::min(10, 2 * i + 2)) = 1;
    return m;
}

const Job permutations("All Permutations, 10 nodes without symmetry", "enumerating the 10! orders", 2, [] {
    save_dataset("net", asymmetric_network());
    // The yardstick steps through all 3,628,800 orders without testing any of them against the
    // network.
    const auto enumerate = [] {
        PlainChanges orders(10);
        while (!orders.done()) keep(orders.next());
    };
    return Measurement{command_seconds("command AllPermutations1Click\nset InputFn = net\nok\nok", 5),
                       seconds(enumerate, 5)};
});

/// Whole numbers 0 to 99, every cell present.
tsmat dense_profiles(int n, int m) {
    tsmat profiles(n, m);
    std::mt19937 random(3);
    for (float& cell : profiles.cells()) cell = static_cast<float>(random() % 100);
    return profiles;
}

/// Every pair of rows, a row with itself included, adding one product a position in order: a pair loop without a
/// measure.
double bare_products_seconds(const tsmat& profiles) {
    return seconds(
        [&] {
            tsmat table(profiles.nr(), profiles.nr());
            for (int i = 1; i <= profiles.nr(); ++i) {
                // Half the table is enough, as the product of rows i and j is that of j and i. For
                // 2,000 rows this makes 2,001,000 pairs, of 200 products each.
                for (int j = 1; j <= i; ++j) {
                    double sum = 0;
                    // One factor is widened first, so the product and the sum are both formed in
                    // double and rounded to float once, at the end.
                    for (int k = 1; k <= profiles.nc(); ++k) sum += double{profiles(i, k)} * profiles(j, k);
                    table(i, j) = table(j, i) = static_cast<float>(sum);
                }
            }
            keep(table);
        },
        1);
}

Measurement pairs_of_rows(std::string_view script) {
    // The command and the bare loop work on the same values. The script passed in must name the
    // dataset "profiles".
    const tsmat profiles = dense_profiles(2000, 200);
    save_dataset("profiles", profiles);
    return {command_seconds(script, 1), bare_products_seconds(profiles)};
}

const Job similarities("Similarities & Distances, Pearson correlation of rows, 2,000 x 200",
                       "bare products of the pairs", 1,
                       [] { return pairs_of_rows("command SimilaritiesDistances1Click\nset Inputfn = profiles\nok"); });

const Job dissimilarities("Dissimilarities, Euclidean distance of rows, 2,000 x 200", "bare products of the pairs", 1,
                          [] { return pairs_of_rows("command Dissimilarities1Click\nset Inputfn = profiles\nok"); });

}  // namespace
}  // namespace kovalt::bench

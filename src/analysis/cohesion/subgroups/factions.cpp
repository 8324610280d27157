/*
 * Prices partitions of a network into factions and searches for the best one. A full fit counts
 * faction sizes and ties within factions; from then on move_fit prices a move from those counts
 * without changing them, and moved brings them up to date once the move is made. So a full fit
 * must come before either, and moved must follow each move carried out. Modularity is handed whole
 * to ModularityFit. find_factions starts from one constructed partition and lets the multi-start
 * search improve on it.
 */
#include "analysis/cohesion/subgroups/factions.h"

#include <cmath>

#include "graph/distances.h"
#include "numeric/partition_search/multi_start.h"
#include "numeric/partition_search/seed_partition.h"

namespace kovalt {

FactionFitFunction::FactionFitFunction(const tsmat& network, int k, FactionFit measure)
    : out_(network), in_(out_.reversed()), n_(network.nr()), k_(k), measure_(measure) {
    for (int node = 1; node <= n_; ++node) {
        // Loops are not ties here, nor in the counts below.
        for (const int alter : out_.getalters(node)) ties_ += alter != node;
    }
    if (measure == FactionFit::modularity) modularity_.emplace(network, k, false);
}

float FactionFitFunction::fit_of(const Counts& counts) const {
    const double pairs = static_cast<double>(n_) * (n_ - 1);
    double same = 0;
    // Pairs are ordered, so a faction of 3 holds 6.
    for (const std::int64_t size : counts.size) same += static_cast<double>(size) * (size - 1);
    const double tied = static_cast<double>(ties_), within = static_cast<double>(counts.tied_within);
    switch (measure_) {
        // With 4 nodes in factions of 2 and 2, and 5 ties of which 3 are within, same is 4 and the
        // badness is (4 - 3) + (5 - 3) = 3.
        case FactionFit::hamming: return static_cast<float>((same - within) + (tied - within));
        case FactionFit::phi: {
            // For the same numbers d, c, b and a are 3, 1, 2 and 6, so phi is 16 / sqrt(1120),
            // about 0.48. A single faction makes the denominator 0.
            const double d = within, c = same - within, b = tied - within, a = pairs - same - b;
            const double denominator = std::sqrt((d + c) * (b + a) * (d + b) * (c + a));
            return static_cast<float>(denominator > 0 ? 1 - (d * a - c * b) / denominator : 1);
        }
        case FactionFit::modularity: break;
        case FactionFit::entailment: return static_cast<float>(ties_ > 0 ? (tied - within) / tied : 0);
    }
    return 0;
}

float FactionFitFunction::operator()(const tivec& partition, int& stop) {
    if (modularity_) return (*modularity_)(partition, stop);
    counts_ = {std::vector<std::int64_t>(k_), 0};
    for (int node = 1; node <= n_; ++node) {
        const int g = partition[node];
        ++counts_.size[g - 1];
        for (const int alter : out_.getalters(node)) counts_.tied_within += alter != node && partition[alter] == g;
    }
    return fit_of(counts_);
}

/// The ties, either way, between the node and the other members of its faction and of the one it moves to.
FactionFitFunction::Links FactionFitFunction::links(const tivec& partition, int node, int from, int to) const {
    Links found{0, 0};
    for (const Graph* graph : {&out_, &in_}) {
        for (const int alter : graph->getalters(node)) {
            if (alter == node) continue;
            found.to_from += partition[alter] == from;
            found.to_to += partition[alter] == to;
        }
    }
    return found;
}

/// The counts with the node moved from one faction to another.
FactionFitFunction::Counts FactionFitFunction::moved_counts(Counts counts, const tivec& partition, int node, int from,
                                                            int to) const {
    // links skips the node itself and so does not depend on its label: this works before the move,
    // for move_fit, and after it, for moved.
    const Links found = links(partition, node, from, to);
    --counts.size[from - 1];
    ++counts.size[to - 1];
    counts.tied_within += found.to_to - found.to_from;
    return counts;
}

float FactionFitFunction::move_fit(const tivec& partition, int node, int to, int& stop) {
    if (modularity_) return modularity_->move_fit(partition, node, to, stop);
    return fit_of(moved_counts(counts_, partition, node, partition[node], to));
}

void FactionFitFunction::moved(const tivec& partition, int node, int from) {
    if (modularity_) return modularity_->moved(partition, node, from);
    counts_ = moved_counts(std::move(counts_), partition, node, from, partition[node]);
}

double FactionFitFunction::shown(float badness) const {
    if (measure_ != FactionFit::hamming) return 1 - badness;
    // Without pairs of nodes nothing is correct or wrong.
    if (n_ < 2) return missing;
    // A badness of 3 among 4 nodes shows as 1 - 3 / 12 = 0.75.
    return 1 - badness / (static_cast<double>(n_) * (n_ - 1));
}

Factions find_factions(const tsmat& network, const FactionSearch& search, FactionFitFunction& fit,
                       SystemGenerator& generator) {
    const int n = network.nr();
    Factions found;
    const SeriesSeed seed(generator, search.seed);
    (void)random_blocks(n, search.k, seed.generator());
    if (search.k == 1) {
        found.initial = tivec(n, 1);
    } else {
        found.initial = InitialPartitionFromSeeds(getdistances<float>(Graph(network), n).d, search.k);
    }
    int stop = 0;
    found.initial_fit = fit(found.initial, stop);
    found.best = found.initial;
    const MultiStartPlan plan{.last = search.starts,
                              .tabu = {.k = search.k, .iterations = search.iterations, .tenure = search.tenure}};
    // best goes in as the initial partition and comes out as the best found. The lambda recounts a
    // partition in full, which also resets the counts that moves are priced from.
    found.best_fit = multi_start_search(
        found.best, found.initial_fit, seed, plan, fit, [&](const tivec& current, float) { return fit(current, stop); },
        [&](int, float f) { found.start_fits.push_back(f); });
    return found;
}

}  // namespace kovalt

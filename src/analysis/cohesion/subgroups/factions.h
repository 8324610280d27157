#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/random.h"
#include "graph/graph.h"
#include "numeric/clustering/modularity_fit.h"

namespace kovalt {

/// How well factions hold the ties, each as a badness to minimise. A tie is a present cell above 0.
enum class FactionFit {
    /// Pairs in one faction without a tie plus pairs apart with one.
    hamming,
    /// 1 - phi, the correlation of being in one faction with being tied; phi counts as 0 where it is undefined.
    phi,
    /// 1 - the modularity Q of the ties; 1 without ties.
    modularity,
    /// The share of ties between factions; 0 without ties.
    entailment,
};

/// The fit of partitions of the nodes into factions 1..k, kept as counts so that a move is priced from the ties of
/// the node that moves: O(k + its degree). Prices are the very numbers that a fit of the moved partition gives.
/// Modularity is that of `ModularityFit`, of the ties without the diagonal.
class FactionFitFunction {
public:
    FactionFitFunction(const tsmat& network, int k, FactionFit measure);

    /// Counts the partition afresh.
    float operator()(const tivec& partition, int& stop);
    float move_fit(const tivec& partition, int node, int to, int& stop);
    /// The partition holds the node in its new faction.
    void moved(const tivec& partition, int node, int from);

    /// What reports show: the proportion of pairs placed correctly for Hamming, missing for fewer than two nodes; 1 -
    /// badness for the others.
    double shown(float badness) const;
    std::int64_t ties() const { return ties_; }

private:
    struct Counts {
        std::vector<std::int64_t> size;
        std::int64_t tied_within = 0;
    };
    struct Links {
        std::int64_t to_from, to_to;
    };
    Links links(const tivec& partition, int node, int from, int to) const;
    Counts moved_counts(Counts counts, const tivec& partition, int node, int from, int to) const;
    float fit_of(const Counts& counts) const;

    Graph out_, in_;
    int n_, k_;
    FactionFit measure_;
    std::int64_t ties_ = 0;
    Counts counts_;
    std::optional<ModularityFit> modularity_;
};

struct FactionSearch {
    int k = 2;
    int iterations = 20;
    int tenure = 15;
    int starts = 3;
    FactionFit measure = FactionFit::hamming;
    int seed = 0;
};

struct Factions {
    tivec initial;
    float initial_fit = 0;
    /// The fit of each start's search, in order.
    std::vector<float> start_fits;
    tivec best;
    float best_fit = 0;
};

/// The generator set to the search's seed: a draw per node that only advances it, then a start around seeds far apart
/// by geodesic distance (every node in faction 1 for k = 1); each random start moves the series on and draws a faction
/// per node in node order, and the tabu search improves it. A start replaces the best only when strictly better.
[[nodiscard]] Factions find_factions(const tsmat& network, const FactionSearch& search, FactionFitFunction& fit,
                                     SystemGenerator& generator);

}  // namespace kovalt

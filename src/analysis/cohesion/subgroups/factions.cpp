#include "analysis/cohesion/subgroups/factions.h"

#include <cmath>

#include "base/random.h"
#include "graph/distances.h"
#include "numeric/clustering/seed_partition.h"
#include "numeric/clustering/tabu_partition.h"

namespace kovalt {

FactionFitFunction::FactionFitFunction(const tsmat& network, int k, FactionFit measure)
    : out_(network), in_(out_.reversed()), n_(network.nr()), k_(k), measure_(measure) {
    for (int node = 1; node <= n_; ++node) {
        for (const int alter : out_.getalters(node)) ties_ += alter != node;
    }
}

float FactionFitFunction::fit_of(const Counts& counts) const {
    const double pairs = static_cast<double>(n_) * (n_ - 1);
    double same = 0;
    for (const std::int64_t size : counts.size) same += static_cast<double>(size) * (size - 1);
    const double tied = static_cast<double>(ties_), within = static_cast<double>(counts.tied_within);
    switch (measure_) {
        case FactionFit::hamming: return static_cast<float>((same - within) + (tied - within));
        case FactionFit::phi: {
            const double d = within, c = same - within, b = tied - within, a = pairs - same - b;
            const double denominator = std::sqrt((d + c) * (b + a) * (d + b) * (c + a));
            return static_cast<float>(denominator > 0 ? 1 - (d * a - c * b) / denominator : 1);
        }
        case FactionFit::modularity: {
            if (ties_ == 0) return 1;
            double q = 0;
            for (int g = 0; g < k_; ++g) {
                const double share = static_cast<double>(counts.sent[g]) / tied;
                q += static_cast<double>(counts.within[g]) / tied - share * share;
            }
            return static_cast<float>(1 - q);
        }
        case FactionFit::entailment: return static_cast<float>(ties_ > 0 ? (tied - within) / tied : 0);
    }
    return 0;
}

float FactionFitFunction::operator()(const tivec& partition, int& /*stop*/) {
    counts_ = {std::vector<std::int64_t>(k_), std::vector<std::int64_t>(k_), std::vector<std::int64_t>(k_), 0};
    for (int node = 1; node <= n_; ++node) {
        const int g = partition[node] - 1;
        ++counts_.size[g];
        for (const int alter : out_.getalters(node)) {
            if (alter == node) continue;
            ++counts_.sent[g];
            if (partition[alter] - 1 == g) {
                ++counts_.within[g];
                ++counts_.tied_within;
            }
        }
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

float FactionFitFunction::move_fit(const tivec& partition, int node, int to, int& /*stop*/) const {
    const int from = partition[node];
    const Links found = links(partition, node, from, to);
    Counts counts = counts_;
    --counts.size[from - 1];
    ++counts.size[to - 1];
    counts.tied_within += found.to_to - found.to_from;
    counts.within[from - 1] -= found.to_from;
    counts.within[to - 1] += found.to_to;
    const auto sent = static_cast<std::int64_t>(
        std::ranges::count_if(out_.getalters(node), [&](int alter) { return alter != node; }));
    counts.sent[from - 1] -= sent;
    counts.sent[to - 1] += sent;
    return fit_of(counts);
}

void FactionFitFunction::moved(const tivec& partition, int node, int from) {
    const int to = partition[node];
    const Links found = links(partition, node, from, to);
    --counts_.size[from - 1];
    ++counts_.size[to - 1];
    counts_.tied_within += found.to_to - found.to_from;
    counts_.within[from - 1] -= found.to_from;
    counts_.within[to - 1] += found.to_to;
    const auto sent = static_cast<std::int64_t>(
        std::ranges::count_if(out_.getalters(node), [&](int alter) { return alter != node; }));
    counts_.sent[from - 1] -= sent;
    counts_.sent[to - 1] += sent;
}

double FactionFitFunction::shown(float badness) const {
    if (measure_ != FactionFit::hamming) return 1 - badness;
    return 1 - badness / (static_cast<double>(n_) * (n_ - 1));
}

Factions find_factions(const tsmat& network, const FactionSearch& search, FactionFitFunction& fit) {
    const int n = network.nr();
    Factions found;
    for (int node = 1; node <= n; ++node) SystemRandom(search.k);
    if (search.k == 1) {
        found.initial = tivec(n, 1);
    } else {
        found.initial = InitialPartitionFromSeeds(getdistances<float>(Graph(network), n).d, search.k);
    }
    int stop = 0;
    found.initial_fit = fit(found.initial, stop);
    found.best = found.initial;
    found.best_fit = found.initial_fit;
    for (int start = 1; start <= search.starts; ++start) {
        RandSeed += 31;
        tivec current(n);
        for (int node = 1; node <= n; ++node) current[node] = SystemRandom(search.k) + 1;
        TabuPartition(current, {.k = search.k, .iterations = search.iterations, .tenure = search.tenure}, fit);
        const float f = fit(current, stop);
        found.start_fits.push_back(f);
        if (f < found.best_fit) {
            found.best_fit = f;
            found.best = current;
        }
    }
    return found;
}

}  // namespace kovalt

#include <optional>
#include <vector>

#include "numeric/clustering/agglomeration.h"
#include "numeric/clustering/hierarchical_clustering.h"

namespace kovalt {
namespace {

/// The shares of the total weight that run between the clusters. They are summed afresh after each merge, because
/// their rounding decides between equally good pairs.
class ClusterShares {
public:
    ClusterShares(const tsmat& weights, const Agglomeration& state)
        : state_(state), between_(weights.nr(), weights.nr()), sent_(weights.nr()) {
        for (int i = 1; i <= weights.nr(); ++i) {
            for (int j = 1; j <= weights.nc(); ++j) {
                const float weight = zero_if_missing(weights(i, j));
                if (i == j || weight == 0) continue;
                ties_.push_back({i, j, weight});
                total_ += weight;
            }
        }
        tally();
    }

    void tally() {
        for (const int c : state_.clusters()) std::ranges::fill(between_.row(c), 0);
        for (const auto& [from, to, weight] : ties_) between_(state_.cluster_of(from), state_.cluster_of(to)) += weight;
        if (!(total_ > 0)) return;
        for (const int c : state_.clusters()) {
            sent_[c] = 0;
            for (const int d : state_.clusters()) {
                float& share = between_(c, d);
                if (share == 0) continue;
                share = static_cast<float>(share / total_);
                sent_[c] += share;
            }
        }
    }

    float modularity() const {
        double q = 0;
        for (const int c : state_.clusters()) q += between_(c, c) - double{sent_[c]} * sent_[c];
        return static_cast<float>(q);
    }

    ClusterPair best_pair(Proximity kind) const {
        const double sign = kind == Proximity::similarity ? 1 : -1;
        ClusterPair best;
        double best_gain = 0;
        for (const int c : state_.clusters()) {
            for (const int d : state_.clusters()) {
                if (d == c) break;
                const double gain = sign * (double{between_(c, d)} + between_(d, c) - 2.0 * sent_[c] * sent_[d]);
                if (best.higher == 0 || gain > best_gain) best = {c, d}, best_gain = gain;
            }
        }
        return best;
    }

private:
    struct Tie {
        int from;
        int to;
        float weight;
    };

    const Agglomeration& state_;
    std::vector<Tie> ties_;
    double total_ = 0;
    tsmat between_;
    tsvec sent_;
};

}  // namespace

Hierarchy NewmanClustering(const tsmat& weights, Proximity kind) {
    Agglomeration state(weights);
    ClusterShares shares(weights, state);
    std::optional<float> at_level_start;
    while (state.clusters().size() > 1) {
        if (const float q = shares.modularity(); q != at_level_start) {
            at_level_start = q;
            state.begin_level();
        }
        state.merge(shares.best_pair(kind));
        shares.tally();
        state.set_level_value(shares.modularity());
    }
    return state.hierarchy();
}

}  // namespace kovalt

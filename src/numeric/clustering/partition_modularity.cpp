/*
 * Tallies arcs by the classes of their two ends and turns the tallies into Q. `modularity_of`
 * needs only the tables and the total, so a caller that keeps the tables up to date can get Q
 * again without the arcs. `reversed` regroups the arcs by receiving node, which gives direct
 * access to what a node receives.
 */
#include "numeric/clustering/partition_modularity.h"

#include "base/index_check.h"

namespace kovalt {

ModularityArcs ModularityArcs::reversed() const {
    ModularityArcs turned;
    turned.options_ = options_;
    turned.total_ = total_;
    std::vector<std::size_t> count(ends_.size());
    for (const Arc& arc : arcs_) ++count[arc.to];
    turned.ends_.assign(ends_.size(), 0);
    // With 2, 0 and 1 arcs into nodes 1 to 3, the ends are 0, 2, 2, 3, so node 3's arcs start at
    // slot 2.
    for (std::size_t j = 1; j < ends_.size(); ++j) turned.ends_[j] = turned.ends_[j - 1] + count[j];
    turned.arcs_.resize(arcs_.size());
    std::vector<std::size_t> next(turned.ends_.begin(), turned.ends_.end() - 1);
    for (int i = 1; i <= n(); ++i) {
        for (const Arc& arc : arcs_from(i)) turned.arcs_[next[arc.to - 1]++] = {i, arc.weight};
    }
    return turned;
}

ClusterTies cluster_ties(const ModularityArcs& arcs, const tivec& partition, int k) {
    check_length(partition.n(), arcs.n());
    // All classes are checked before the tally, which uses them as indices for both ends of an
    // arc.
    for (int i = 1; i <= arcs.n(); ++i) check_index(partition[i], k);
    ClusterTies ties{tdvec(k), tdvec(k), tdvec(k)};
    for (int i = 1; i <= arcs.n(); ++i) {
        const int from = partition[i];
        for (const auto& [j, weight] : arcs.arcs_from(i)) {
            const int to = partition[j];
            if (from == to) ties.within[from] += weight;
            ties.sent[from] += weight;
            ties.received[to] += weight;
        }
    }
    return ties;
}

double modularity_of(const ClusterTies& ties, double total, ExpectedShare expected) {
    if (total == 0) return missing;
    double q = 0;
    for (int c = 1; c <= ties.within.n(); ++c) {
        if (expected == ExpectedShare::out_times_in) {
            // With 3 within, 4 sent, 5 received and a total of 10, this adds 0.1; the squared form
            // adds 0.3 - 0.16 = 0.14.
            q += (ties.within[c] - ties.sent[c] * ties.received[c] / total) / total;
        } else {
            const double sent = ties.sent[c] / total;
            q += ties.within[c] / total - sent * sent;
        }
    }
    return q;
}

double partition_modularity(const ModularityArcs& arcs, const tivec& partition, int k) {
    return modularity_of(cluster_ties(arcs, partition, k), arcs.total(), arcs.options().expected);
}

}  // namespace kovalt

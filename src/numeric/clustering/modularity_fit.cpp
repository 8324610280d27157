/*
 * Prices the move of one node to another class by adjusting stored class totals instead of passing
 * over all arcs. A full fit fills `ties_`; `move_fit` combines it with the node's own arcs, which
 * are counted once and reused for each target class. After a move is made, `moved` carries it into
 * the totals so that later prices start from the new partition. Each tie weighs 1, so the totals
 * are whole numbers and repeated updates gather no rounding error.
 */
#include "numeric/clustering/modularity_fit.h"

#include <algorithm>

namespace kovalt {

float ModularityFit::fit_of(const ClusterTies& ties) const {
    const double q = modularity_of(ties, out_.total(), ExpectedShare::out_squared);
    return is_missing(q) ? 1.0f : static_cast<float>(1 - q);
}

float ModularityFit::operator()(const tivec& partition, int&) {
    ties_ = cluster_ties(out_, partition, k_);
    synced_ = true;
    // The counts per class hold only for the partition they were made from; 0 names no node, so
    // the next price counts again.
    counted_node_ = 0;
    return fit_of(ties_);
}

void ModularityFit::count_node_ties(const tivec& partition, int node) {
    std::ranges::fill(to_class_, 0);
    std::ranges::fill(from_class_, 0);
    self_ = sent_ = received_ = 0;
    for (const auto& [j, weight] : out_.arcs_from(node)) {
        sent_ += weight;
        if (j == node) {
            self_ += weight;
        } else {
            to_class_[partition[j]] += weight;
        }
    }
    for (const auto& [j, weight] : in_.arcs_from(node)) {
        received_ += weight;
        if (j != node) from_class_[partition[j]] += weight;
    }
    counted_node_ = node;
}

double ModularityFit::moved_modularity(int from, int to) const {
    const double total = out_.total();
    if (total == 0) return missing;
    double q = 0;
    for (int c = 1; c <= k_; ++c) {
        double within = ties_.within[c];
        double sent = ties_.sent[c];
        if (c == from) {
            // A node whose arcs are two to class mates, one from a mate and one to itself takes 4
            // from `within` but 3 from `sent`.
            within -= to_class_[c] + from_class_[c] + self_;
            sent -= sent_;
        } else if (c == to) {
            within += to_class_[c] + from_class_[c] + self_;
            sent += sent_;
        }
        const double share = sent / total;
        q += within / total - share * share;
    }
    return q;
}

float ModularityFit::move_fit(const tivec& partition, int node, int to, int& stop) {
    if (!synced_) (*this)(partition, stop);
    if (to == partition[node]) return fit_of(ties_);
    if (counted_node_ != node) count_node_ties(partition, node);
    const double q = moved_modularity(partition[node], to);
    return is_missing(q) ? 1.0f : static_cast<float>(1 - q);
}

// The partition must already hold the new class, as `to` is read from it.
void ModularityFit::moved(const tivec& partition, int node, int from) {
    if (!synced_) return;
    const int to = partition[node];
    count_node_ties(partition, node);
    ties_.within[from] -= to_class_[from] + from_class_[from] + self_;
    ties_.within[to] += to_class_[to] + from_class_[to] + self_;
    ties_.sent[from] -= sent_;
    ties_.sent[to] += sent_;
    ties_.received[from] -= received_;
    ties_.received[to] += received_;
    counted_node_ = 0;
}

}  // namespace kovalt

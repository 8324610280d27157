/*
 * Records merges as they are made and replays them into one partition per level. Agglomeration
 * tags each merge with the number of levels begun so far, so a level must begin before its merges.
 * Its history feeds them to a MergeHistory, where cluster_at and clusters_of follow the links from
 * absorbed to absorbing cluster, while hierarchy replays the list in order.
 */
#include "numeric/clustering/agglomeration.h"

#include <algorithm>

#include "core/transpose.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

void relabel(tivec& cluster_of, ClusterPair pair) {
    for (int& cluster : cluster_of) cluster = cluster == pair.lower ? pair.higher : cluster;
}

}  // namespace

Agglomeration::Agglomeration(const tmat& proximities) : labels_(proximities.cdvn), size_(proximities.nr(), 1) {
    check_square(proximities);
    const tivec nodes = one2n(proximities.nr());
    clusters_.assign(nodes.begin(), nodes.end());
}

void Agglomeration::merge(ClusterPair pair) {
    checkpoint(std::ssize(merges_), size_.n());
    // The lower cluster must still be listed: lower_bound gives the first entry not below it, so a
    // name already merged away would erase another cluster.
    clusters_.erase(std::ranges::lower_bound(clusters_, pair.lower));
    size_[pair.higher] += size_[pair.lower];
    merges_.push_back(pair);
    level_of_merge_.push_back(levels_.n());
}

MergeHistory Agglomeration::history() const {
    MergeHistory history(labels_, size_.n());
    for (std::size_t k = 0; k < merges_.size(); ++k)
        history.merge(merges_[k].higher, merges_[k].lower, level_of_merge_[k]);
    if (!levels_.isempty()) history.set_levels(levels_);
    return history;
}

MergeHistory::MergeHistory(tstrvec labels, int nodes)
    : labels_(std::move(labels)), merged_into_(nodes), merged_at_(nodes) {}

void MergeHistory::merge(int higher, int lower, int level) {
    merged_into_.at(lower) = higher;
    merged_at_.at(lower) = level;
    merges_.push_back({higher, lower, level});
}

void MergeHistory::set_levels(tsvec levels) { levels_ = std::move(levels); }

// Follows the links until the next merge lies above the level. With 1 merged into 2 at level 1 and
// 2 into 5 at level 3, node 1 is in 2 at level 2 and in 5 at level 3.
int MergeHistory::cluster_at(int cluster, int level) const {
    while (merged_into_[cluster] != 0 && merged_at_[cluster] <= level) cluster = merged_into_[cluster];
    return cluster;
}

void MergeHistory::clusters_of(int node, std::span<int> clusters) const {
    // A node's cluster changes only at the few levels where it is merged away, and stays the same in between.
    const int levels = static_cast<int>(clusters.size());
    int cluster = node;
    for (int level = 1; level <= levels;) {
        cluster = cluster_at(cluster, level);
        // cluster_at stopped because this merge lies above the level, or there is none, so until
        // exceeds level and the loop advances.
        const int until = merged_into_[cluster] != 0 ? std::min(merged_at_[cluster], levels + 1) : levels + 1;
        std::fill(clusters.begin() + (level - 1), clusters.begin() + (until - 1), cluster);
        level = until;
    }
}

Hierarchy MergeHistory::hierarchy() const {
    timat partitions(levels_.n(), nodes());
    partitions.cdvn = labels_;
    tivec cluster_of = one2n(nodes());
    std::size_t next = 0;
    for (int level = 1; level <= levels_.n(); ++level) {
        // The position carries over between levels, so each merge relabels once; this needs the
        // merges listed by ascending level.
        for (; next < merges_.size() && merges_[next].level <= level; ++next) {
            relabel(cluster_of, {merges_[next].higher, merges_[next].lower});
        }
        std::ranges::copy(cluster_of, partitions.row(level).begin());
    }
    return {std::move(partitions), levels_};
}

}  // namespace kovalt

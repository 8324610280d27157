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

Agglomeration::Agglomeration(const tmat& proximities)
    : labels_(proximities.cdvn), size_(proximities.nr(), 1), cluster_of_(one2n(proximities.nr())) {
    check_square(proximities);
    clusters_.assign(cluster_of_.begin(), cluster_of_.end());
}

void Agglomeration::merge(ClusterPair pair) {
    checkpoint(std::ssize(merges_), size_.n());
    clusters_.erase(std::ranges::lower_bound(clusters_, pair.lower));
    size_[pair.higher] += size_[pair.lower];
    relabel(cluster_of_, pair);
    merges_.push_back(pair);
    level_of_merge_.push_back(levels_.n());
}

Hierarchy Agglomeration::hierarchy() const {
    const tsvec levels = levels_.isempty() ? tsvec(1, missing_as<float>) : levels_;
    timat partitions(levels.n(), size_.n());
    partitions.cdvn = labels_;
    tivec cluster_of = one2n(size_.n());
    std::size_t next = 0;
    for (int level = 1; level <= levels.n(); ++level) {
        while (next < merges_.size() && level_of_merge_[next] == level) relabel(cluster_of, merges_[next++]);
        std::ranges::copy(cluster_of, partitions.row(level).begin());
    }
    return {std::move(partitions), levels};
}

}  // namespace kovalt

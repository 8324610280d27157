/*
 * Records an agglomerative clustering level by level: begin_level stores the partition reached so
 * far and opens a new level, merge joins clusters within it, and finish stores the last partition
 * and drops the unused rows.
 */
#include "numeric/agglomeration.h"

#include <algorithm>

#include "core/transpose.h"
#include "platform/progress.h"

namespace kovalt {

Agglomeration::Agglomeration(const tmat& proximities)
    : size_(proximities.nr(), 1), cluster_of_(one2n(proximities.nr())) {
    check_square(proximities);
    clusters_.assign(cluster_of_.begin(), cluster_of_.end());
    partitions_.allocsize(std::max(size_.n() - 1, 1), size_.n());
    partitions_.cdvn = proximities.cdvn;
}

void Agglomeration::begin_level() {
    if (!levels_.isempty()) record_partition();
    levels_.append(missing_as<float>);
}

// The higher number survives, and erasing from the sorted list keeps it fit for binary search;
// pair.lower must still be live, or another cluster's entry would go.
void Agglomeration::merge(ClusterPair pair) {
    checkpoint(size_.n() - std::ssize(clusters_), size_.n());
    clusters_.erase(std::ranges::lower_bound(clusters_, pair.lower));
    size_[pair.higher] += size_[pair.lower];
    for (int& cluster : cluster_of_) cluster = cluster == pair.lower ? pair.higher : cluster;
}

Hierarchy Agglomeration::finish() && {
    if (levels_.isempty()) begin_level();
    record_partition();
    partitions_.reallocsize(levels_.n(), size_.n());
    return {std::move(partitions_), std::move(levels_)};
}

void Agglomeration::record_partition() { std::ranges::copy(cluster_of_, partitions_.row(levels_.n()).begin()); }

}  // namespace kovalt

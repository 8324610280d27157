#include "viewers/cluster_tree.h"

#include <algorithm>

#include "report/partition_diagram.h"

namespace kovalt {
namespace {

int count_levels(const timat& partitions) {
    int levels = 0;
    while (partitions.inrange(levels + 1, 1) && partitions(levels + 1, 1) != 0) ++levels;
    return levels;
}

}  // namespace

ClusterTree::ClusterTree(timat partitions) : node_labels_(partitions.cdvn), level_labels_(partitions.rdvn) {
    partitions.reallocsize(count_levels(partitions), partitions.nc());
    level_labels_.shorten(partitions.nr());
    order_ = SortNodesByPartitions(partitions, Levels::last_to_first);
    const int root_level = std::max(partitions.nr(), 1);
    branches_.push_back({.first = 1, .last = order_.n(), .highest_level = root_level});
    grow(partitions);
    place_branches();
}

void ClusterTree::grow(const timat& partitions) {
    // The end of the run of positions, from `first` on, that share a cluster.
    const auto run_end = [&](int level, int first, int last) {
        int end = first;
        while (level > 0 && end < last && partitions(level, order_[end + 1]) == partitions(level, order_[first])) ++end;
        return end;
    };
    for (std::size_t b = 0; b < branches_.size(); ++b) {
        const int first = branches_[b].first, last = branches_[b].last;
        int level = branches_[b].highest_level - 1;
        while (level >= 0 && run_end(level, first, last) >= last) --level;
        branches_[b].lowest_level = level + 1;
        for (int start = first; level >= 0 && start <= last; start = branches_.back().last + 1) {
            branches_.push_back(
                {.first = start, .last = run_end(level, start, last), .highest_level = level, .parent = b});
        }
    }
}

void ClusterTree::place_branches() {
    for (std::size_t b = branches_.size(); b-- > 0;) {
        Branch& branch = branches_[b];
        if (branch.is_leaf()) branch.top = branch.bottom = branch.first;
        if (b == 0) break;
        Branch& parent = branches_[branch.parent];
        if (branch.first == parent.first) parent.top = branch.middle();
        if (branch.last == parent.last) parent.bottom = branch.middle();
    }
}

}  // namespace kovalt

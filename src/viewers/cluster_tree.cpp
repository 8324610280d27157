/*
 * Builds a tree of branches from a table of partitions. The constructor cuts the table to its used
 * levels, gets an order of the nodes and rewrites each row by position in that order; grow() then
 * splits runs of equal cells from the root down, and place_branches() sets the heights from the
 * leaves up. Each step needs the one before it.
 */
#include "viewers/cluster_tree.h"

#include <algorithm>
#include <span>
#include <vector>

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
    // From here on a cell is a position's cluster, so that the runs are read along the rows.
    std::vector<int> row(partitions.nc());
    for (int level = 1; level <= partitions.nr(); ++level) {
        const std::span<int> clusters = partitions.row(level);
        for (int p = 1; p <= order_.n(); ++p) row[p - 1] = clusters[order_[p] - 1];
        std::ranges::copy(row, clusters.begin());
    }
    const int root_level = std::max(partitions.nr(), 1);
    branches_.push_back({.first = 1, .last = order_.n(), .highest_level = root_level});
    grow(partitions);
    place_branches();
}

void ClusterTree::grow(const timat& partitions) {
    // The end of the run of positions, from `first` on, that share a cluster.
    const auto run_end = [&](int level, int first, int last) {
        int end = first;
        if (level == 0) return end;
        const std::span<const int> clusters = partitions.row(level);
        while (end < last && clusters[end] == clusters[first - 1]) ++end;
        return end;
    };
    // Goes by index and copies the bounds, because push_back may move the branches while the loop
    // is still reaching new ones.
    for (std::size_t b = 0; b < branches_.size(); ++b) {
        const int first = branches_[b].first, last = branches_[b].last;
        // With cells 1 1 2 at level 1 and the root at level 2, the run from 1 ends at 2, short of
        // 3, so the root's lowest level stays 2 and its parts are 1 to 2 and 3 alone.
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
    // Parts come after their parent, so going backwards places them first. Parts with middles 1.5
    // and 3 give their parent the middle 2.25.
    for (std::size_t b = branches_.size(); b-- > 0;) {
        Branch& branch = branches_[b];
        if (branch.is_leaf()) branch.top = branch.bottom = branch.first;
        // The root is its own parent and has nowhere to pass its place on to.
        if (b == 0) break;
        Branch& parent = branches_[branch.parent];
        if (branch.first == parent.first) parent.top = branch.middle();
        if (branch.last == parent.last) parent.bottom = branch.middle();
    }
}

}  // namespace kovalt

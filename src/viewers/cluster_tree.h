#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// A cluster, over all the levels through which it stays as it is. Level 0 has every node on its own.
struct Branch {
    /// Its nodes' positions in the drawing, from 1.
    int first = 0;
    int last = 0;
    int lowest_level = 0;
    int highest_level = 0;
    /// The index of the branch that it joins; its own for the root.
    std::size_t parent = 0;
    /// Where its first and its last part run, counted in positions.
    double top = 0;
    double bottom = 0;

    double middle() const { return (top + bottom) / 2; }
    bool is_leaf() const { return first == last; }
    bool contains(const Branch& other) const { return first <= other.first && other.last <= last; }
};

/// Nested partitions as a tree whose branches do not cross.
class ClusterTree {
public:
    /// From levels by nodes, finest first. The levels end before the first that gives node 1 the cluster 0, and the
    /// last counts as one cluster whatever it holds. Partitions that are not nested are cut until they are.
    explicit ClusterTree(timat partitions = {});

    /// The root first, and every branch before its parts.
    const std::vector<Branch>& branches() const { return branches_; }
    int node_at(int position) const { return order_[position]; }

    /// Either may be empty.
    const tstrvec& node_labels() const { return node_labels_; }
    const tstrvec& level_labels() const { return level_labels_; }

private:
    void grow(const timat& partitions);
    void place_branches();

    tstrvec node_labels_;
    tstrvec level_labels_;
    tivec order_;
    std::vector<Branch> branches_;
};

}  // namespace kovalt

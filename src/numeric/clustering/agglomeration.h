#pragma once

#include <span>
#include <vector>

#include "numeric/clustering/hierarchical_clustering.h"

namespace kovalt {

/// Two clusters, each named by its highest node.
struct ClusterPair {
    int higher = 0;
    int lower = 0;
};

/// The books that every agglomerative method keeps: which clusters are left, and which merges made up each level.
class Agglomeration {
public:
    /// Each node on its own. Throws Error unless the matrix is square.
    explicit Agglomeration(const tmat& proximities);

    /// Ascending.
    const std::vector<int>& clusters() const { return clusters_; }
    int size(int cluster) const { return size_[cluster]; }
    /// In the order in which they were made.
    std::span<const ClusterPair> merges() const { return merges_; }

    /// The merges from now on belong to a new level.
    void begin_level() { levels_.append(missing_as<float>); }
    /// The lower cluster becomes part of the higher one. Polls for STOP.
    void merge(ClusterPair pair);
    void set_level_value(float value) { levels_[levels_.n()] = value; }

    [[nodiscard]] MergeHistory history() const;
    [[nodiscard]] Hierarchy hierarchy() const { return history().hierarchy(); }

private:
    tstrvec labels_;
    std::vector<int> clusters_;
    tivec size_;
    std::vector<ClusterPair> merges_;
    /// For each merge, its level.
    std::vector<int> level_of_merge_;
    tsvec levels_;
};

}  // namespace kovalt

#pragma once

#include <vector>

#include "numeric/clustering/agglomeration.h"
#include "numeric/clustering/partition_modularity.h"

namespace kovalt {

enum class ModularityGoal { raise, lower };

/// The precision in which the groups' terms of Q are summed.
enum class ModularitySum { single, double_precision };

struct ModularityMergeRules {
    /// Merge the pair that raises Q most, or the one that lowers it most.
    ModularityGoal goal = ModularityGoal::raise;
    /// Merging ends when this many groups are left; below 1, at one.
    int groups = 1;
    /// Q after every merge, or after the last alone.
    bool q_after_each = false;
    ModularitySum sum = ModularitySum::single;
    /// Whether a negative total divides the weights between groups, as a positive one does. A zero total never does.
    bool negative_total_divides = true;
};

struct ModularityMerges {
    /// Kept and merged, in the order of merging.
    std::vector<ClusterPair> pairs;
    /// With `q_after_each`, Q of each node alone and then after every merge; otherwise Q of the last partition alone.
    std::vector<float> q;
};

/// Greedy modularity merges ("Fast algorithm for detecting community structure in networks", Physical Review E 69,
/// 2004): from each node alone, merges the two groups whose merge raises Q most (or lowers it most), a group being
/// named by its highest node. The ties are the arcs with their values; the options they were gathered with are not
/// read. The change is e(g, h) + e(h, g) - 2 a(g) a(h), with e the share of the total weight running from one group to
/// another, in single precision, and a the share leaving a group, summed in single precision over the groups it sends
/// to in ascending order. Among equal changes the first pair wins, in the order of the higher group and then of the
/// lower. Polls for STOP.
///
/// Raising Q on whole, non-negative weights that sum to at most 2^24 keeps the sums of the weights between the groups
/// that have ties, which are then exact, and each group's best partner among the lower groups it has ties with:
/// typically O(n^2 + m d) for m ties and merges d deep, the O(n^2) being a pass over the groups per merge. Otherwise
/// every merge recounts the shares of all pairs of groups: O(n^3). Both choose the same pairs and give the same Q.
[[nodiscard]] ModularityMerges merge_by_modularity(const ModularityArcs& network, const ModularityMergeRules& rules);

}  // namespace kovalt

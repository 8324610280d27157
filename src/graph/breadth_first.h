#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "base/index_check.h"

namespace kovalt {

inline constexpr int any_distance = std::numeric_limits<int>::max();

/// Where a search may stop before it has run dry.
struct SearchLimit {
    /// Nodes beyond this distance stay unreached.
    int max_distance = any_distance;
    /// The only node whose distance is wanted; 0 for none.
    int target = 0;
};

struct EveryArc {
    constexpr bool operator()(int /*from*/, int /*to*/) const { return true; }
};

/// Breadth-first search in a Graph or a square tnodelist of n nodes. One object serves any number of searches, each
/// at a cost of only the nodes and arcs that it meets.
class BreadthFirst {
public:
    explicit BreadthFirst(int n) : distance_(n + 1, any_distance), queue_(n + 1) {}

    /// Searches from the nearest of the sources along the arcs that `follow(from, to)` accepts. It is asked about
    /// every arc of a reached node, before the arc is taken.
    template <class Network, class Follow = EveryArc>
    void from(const Network& network, std::span<const int> sources, SearchLimit limit = {}, Follow follow = {}) {
        start(sources);
        std::size_t tail = reached_;
        for (std::size_t head = 0; head < tail && !reached(limit.target); ++head) {
            const int ego = queue_[head];
            if (distance_[ego] >= limit.max_distance) break;
            const int next = distance_[ego] + 1;
            for (const int alter : network.getalters(ego)) {
                if (!follow(ego, alter)) continue;
                // Without a branch, which no processor could predict: the slot is simply used again.
                const int known = distance_[alter];
                queue_[tail] = alter;
                tail += known == any_distance;
                distance_[alter] = std::min(known, next);
            }
            reached_ = tail;
        }
    }

    template <class Network, class Follow = EveryArc>
    void from(const Network& network, int source, SearchLimit limit = {}, Follow follow = {}) {
        from(network, std::span<const int>(&source, 1), limit, follow);
    }

    /// The reached nodes as they were found: the sources, then by distance.
    std::span<const int> order() const { return {queue_.data(), reached_}; }
    bool reached(int node) const { return distance_[node] != any_distance; }
    /// `any_distance` for a node that was not reached.
    int distance(int node) const { return distance_[node]; }
    int distance_or(int node, int unreached) const { return reached(node) ? distance_[node] : unreached; }

private:
    void start(std::span<const int> sources) {
        for (const int node : order()) distance_[node] = any_distance;
        reached_ = 0;
        for (const int source : sources) {
            check_index(source, std::ssize(distance_) - 1);
            if (reached(source)) continue;
            distance_[source] = 0;
            queue_[reached_++] = source;
        }
    }

    /// By node number; entry 0 is never reached.
    std::vector<int> distance_;
    std::vector<int> queue_;
    std::size_t reached_ = 0;
};

}  // namespace kovalt

#include <algorithm>

#include "graph/bit_rows.h"
#include "graph/subgroups.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Extends sets in node order. Every part of a k-plex is one, so a node that does not fit a set fits none beyond it.
///
/// Two members of a k-plex of c >= 2k - 1 nodes that are not tied have a common neighbour among the others: each misses
/// at most k - 2 of those c - 2. So when no smaller group is wanted, the sets that grow from a first member take only
/// nodes within two steps of it; nothing else can fit any set of 2k - 2 or more members that includes it, nor share a
/// group with it, nor count against a set as a node that has had its turn (such a node is tied to every member). The
/// groups found and their order are those of the search over every node.
class KPlexSearch {
public:
    KPlexSearch(const Graph& graph, int k, int minimum_size)
        : graph_(graph),
          joined_(graph),
          k_(k),
          minimum_size_(minimum_size),
          near_first_(minimum_size >= 2 * k - 1 ? graph.n() + 1 : 0) {
        const tivec all = one2n(k >= 1 ? graph.n() : 0);
        stack_.push_back({{all.begin(), all.end()}});
    }

    Groups run() && {
        while (!stack_.empty()) {
            Extensions& top = stack_.back();
            if (top.next < top.nodes.size()) {
                extend_with(top.nodes[top.next++]);
            } else {
                stack_.pop_back();
                if (!members_.empty()) members_.pop_back();
            }
        }
        return std::move(found_);
    }

private:
    /// The outsiders that could each join the members, ascending. Those before `next` have had their turn.
    struct Extensions {
        Group nodes;
        std::size_t next = 0;
    };

    void extend_with(int newcomer) {
        checkpoint();
        members_.push_back(newcomer);
        Extensions list{fitting(stack_.back().nodes)};
        if (members_.size() == 1 && !near_first_.empty()) keep_near(newcomer, list.nodes);
        list.next = std::ranges::upper_bound(list.nodes, newcomer) - list.nodes.begin();
        if (list.nodes.empty() && std::ssize(members_) >= minimum_size_) found_.push_back(members_);
        if (is_hopeless(list)) list.next = list.nodes.size();
        stack_.push_back(std::move(list));
    }

    /// Keeps the nodes within two steps of `first`.
    void keep_near(int first, Group& nodes) {
        ++mark_;
        for (const int alter : graph_.getalters(first)) {
            near_first_[alter] = mark_;
            for (const int further : graph_.getalters(alter)) near_first_[further] = mark_;
        }
        std::erase_if(nodes, [&](int node) { return near_first_[node] != mark_; });
    }

    int strangers(int node, std::span<const int> others) const {
        const BitRows::Row row = joined_[node];
        return static_cast<int>(std::ranges::count_if(others, [&](int other) { return !row.has(other); }));
    }

    Group fitting(const Group& outsiders) const {
        Group at_their_limit, fit;
        for (const int member : members_) {
            if (strangers(member, members_) == k_ - 1) at_their_limit.push_back(member);
        }
        for (const int node : outsiders) {
            if (node == members_.back() || strangers(node, at_their_limit) > 0) continue;
            if (strangers(node, members_) < k_) fit.push_back(node);
        }
        return fit;
    }

    /// Whatever grows from here is too small, or could still take in a node that has had its turn.
    bool is_hopeless(const Extensions& list) const {
        const auto passed = std::span(list.nodes).first(list.next);
        const auto candidates = std::span(list.nodes).subspan(list.next);
        if (std::ssize(members_) + std::ssize(candidates) < minimum_size_) return true;
        return std::ranges::any_of(
            passed, [&](int node) { return strangers(node, members_) == 0 && strangers(node, candidates) == 0; });
    }

    const Graph& graph_;
    BitRows joined_;
    int k_;
    int minimum_size_;
    /// Which nodes are within two steps of the first member, by the mark of that member's turn.
    std::vector<int> near_first_;
    int mark_ = 0;
    /// Entry i belongs to the first i members.
    std::vector<Extensions> stack_;
    Group members_;
    Groups found_;
};

}  // namespace

Groups FindKPlexes(const Graph& graph, int k, int minimum_size) { return KPlexSearch(graph, k, minimum_size).run(); }

}  // namespace kovalt

#include <algorithm>

#include "graph/bit_rows.h"
#include "graph/subgroups.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Extends sets in node order. Every part of a k-plex is one, so a node that does not fit a set fits none beyond it.
class KPlexSearch {
public:
    KPlexSearch(const Graph& graph, int k, int minimum_size) : joined_(graph), k_(k), minimum_size_(minimum_size) {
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
        list.next = std::ranges::upper_bound(list.nodes, newcomer) - list.nodes.begin();
        if (list.nodes.empty() && std::ssize(members_) >= minimum_size_) found_.push_back(members_);
        if (is_hopeless(list)) list.next = list.nodes.size();
        stack_.push_back(std::move(list));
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

    BitRows joined_;
    int k_;
    int minimum_size_;
    /// Entry i belongs to the first i members.
    std::vector<Extensions> stack_;
    Group members_;
    Groups found_;
};

}  // namespace

Groups FindKPlexes(const Graph& graph, int k, int minimum_size) { return KPlexSearch(graph, k, minimum_size).run(); }

}  // namespace kovalt

#include <algorithm>

#include "graph/bit_rows.h"
#include "graph/breadth_first.h"
#include "graph/distances.h"
#include "graph/subgroups.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr unsigned steps_between_polls = 1024;

/// The nodes that are joined to all members chosen so far. The order of the list decides the order of the cliques.
struct Extensions {
    /// Those before `excluded` have had their turn, and the candidates follow up to `end`. The rest is spare room.
    std::vector<int> nodes;
    int excluded = 0;
    int end = 0;
    /// Only candidates not joined to this node, and the node itself, need a turn.
    int fixed_point = 0;
    int turns_left = 0;
    /// The position of the candidate whose turn is next.
    int next = 0;

    int candidates() const { return end - excluded; }
};

class CliqueSearch {
public:
    CliqueSearch(const Graph& graph, int minimum_size)
        : joined_(graph), minimum_size_(minimum_size), stack_(graph.n() + 1) {
        const tivec all = one2n(graph.n());
        stack_[0] = {.nodes = {all.begin(), all.end()}, .end = graph.n()};
        choose_fixed_point(stack_[0]);
    }

    Groups run() && {
        for (unsigned step = 0; !members_.empty() || stack_[0].turns_left > 0; ++step) {
            if (step % steps_between_polls == 0) checkpoint();
            if (stack_[members_.size()].turns_left > 0) {
                take_turn();
            } else {
                members_.pop_back();
            }
        }
        return std::move(found_);
    }

private:
    /// Adds the next candidate to the members. It stays there if that leaves something to search.
    void take_turn() {
        Extensions& from = stack_[members_.size()];
        Extensions& to = stack_[members_.size() + 1];
        std::swap(from.nodes[from.next], from.nodes[from.excluded]);
        members_.push_back(from.nodes[from.excluded]);
        narrow(from, joined_[members_.back()], to);
        end_turn(from);

        to.turns_left = 0;
        if (std::ssize(members_) + to.candidates() < minimum_size_) return;
        if (to.end == 0) std::ranges::sort(found_.emplace_back(members_));
        if (to.candidates() > 0) choose_fixed_point(to);
    }

    static void narrow(const Extensions& from, BitRows::Row newcomer, Extensions& to) {
        if (std::ssize(to.nodes) < from.end) to.nodes.resize(from.end);
        int kept = 0;
        const auto keep_joined = [&](int first, int end) {
            // Without a branch, which no processor could predict: the slot is simply used again.
            for (const int node : std::span(from.nodes).subspan(first, end - first)) {
                to.nodes[kept] = node;
                kept += newcomer.has(node);
            }
            return kept;
        };
        to.excluded = keep_joined(0, from.excluded);
        to.end = keep_joined(from.excluded + 1, from.end);
    }

    void end_turn(Extensions& list) const {
        list.next = ++list.excluded;
        if (--list.turns_left == 0) return;
        while (joined_[list.fixed_point].has(list.nodes[list.next])) ++list.next;
    }

    /// The first node that is disjoined from the fewest candidates.
    void choose_fixed_point(Extensions& list) const {
        const auto candidates = std::span(list.nodes).subspan(list.excluded, list.candidates());
        int fewest = list.end;
        for (int i = 0; i < list.end && fewest > 0; ++i) {
            const BitRows::Row row = joined_[list.nodes[i]];
            int disjoined = 0;
            for (const int node : candidates) disjoined += !row.has(node);
            if (disjoined < fewest) fewest = disjoined, list.next = i;
        }
        if (list.end == 0) return;
        list.fixed_point = list.nodes[list.next];
        const bool is_candidate = list.next >= list.excluded;
        list.turns_left = fewest + is_candidate;
        if (is_candidate || fewest == 0) return;
        list.next = list.end - 1;
        while (joined_[list.fixed_point].has(list.nodes[list.next])) --list.next;
    }

    BitRows joined_;
    int minimum_size_;
    /// Entry k belongs to the first k members.
    std::vector<Extensions> stack_;
    Group members_;
    Groups found_;
};

bool has_diameter_within(const Graph& graph, const Group& group, int steps, BreadthFirst& search) {
    const auto stays_inside = [&](int, int to) { return std::ranges::binary_search(group, to); };
    return std::ranges::all_of(group, [&](int member) {
        search.from(graph, member, {.max_distance = steps}, stays_inside);
        return search.order().size() == group.size();
    });
}

}  // namespace

Groups FindMaximalCliques(const Graph& graph, int minimum_size) { return CliqueSearch(graph, minimum_size).run(); }

Groups FindNCliques(const Graph& graph, int steps, int minimum_size) {
    return FindMaximalCliques(Graph(getwithindist(graph, steps)), minimum_size);
}

Groups FindNClans(const Graph& graph, int steps, int minimum_size) {
    Groups groups = FindNCliques(graph, steps, minimum_size);
    BreadthFirst search(graph.n());
    std::erase_if(groups, [&](const Group& group) {
        checkpoint();
        return !has_diameter_within(graph, group, steps, search);
    });
    return groups;
}

}  // namespace kovalt

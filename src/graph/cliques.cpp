#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "graph/bit_rows.h"
#include "graph/breadth_first.h"
#include "graph/distances.h"
#include "graph/subgroups.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// A step of the search costs a pass over its list of candidates, or over pairs of them to choose a fixed point, and
/// lists can be thousands long: the search polls after so many nodes looked at, not after so many steps.
constexpr std::int64_t work_between_polls = 4096;

/// The groups found are held as lists of members, each with a few words of its own. Their number is exponential in
/// the worst case (three to the power of a third of the nodes), so the search gives up, in words, once they would
/// take more than this many words (a quarter of a gigabyte, and as much again for their bookkeeping), long before the
/// memory runs out.
constexpr std::int64_t most_words_held = std::int64_t{1} << 26;
constexpr std::int64_t words_of_a_group = 12;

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

/// The backtracking search for maximal cliques, with its pivot rule and its order of turns. At the top level every node
/// is a candidate or has had its turn, so that level is kept as positions in the list of all nodes; below it the lists
/// hold neighbours of one node, which are numbered 1..degree there and tested for ties by bits of their own.
class CliqueSearch {
public:
    CliqueSearch(const Graph& graph, int minimum_size, Gauge gauge)
        : neighbours_(graph.neighborhoods(TieDirection::out)),
          minimum_size_(minimum_size),
          gauge_(gauge),
          position_(graph.n() + 1),
          local_(graph.n() + 1),
          joined_to_fixed_point_(graph.n() + 1) {
        std::size_t most_alters = 0;
        for (int node = 1; node <= graph.n(); ++node)
            most_alters = std::max(most_alters, neighbours_.getalters(node).size());
        // A clique holds a node and at most all its neighbours, and the search looks one level further.
        stack_.resize(most_alters + 3);
    }

    Groups run() && {
        const int n = neighbours_.n();
        if (n == 0) return {};
        // On the list of all nodes, the first pivot is the first node of the highest degree.
        std::vector<int> all(n);
        std::iota(all.begin(), all.end(), 1);
        std::iota(position_.begin(), position_.end(), -1);
        int fixed_point = 1;
        for (int node = 2; node <= n; ++node) {
            if (neighbours_.getnumalters(node) > neighbours_.getnumalters(fixed_point)) fixed_point = node;
        }
        for (const int alter : neighbours_.getalters(fixed_point)) joined_to_fixed_point_[alter] = true;
        joined_to_fixed_point_[fixed_point] = true;
        const auto joined_to_fixed_point = [&](int node) { return joined_to_fixed_point_[node] != 0; };

        int turns_left = n - neighbours_.getnumalters(fixed_point);
        top_turns_ = turns_left;
        for (int excluded = 0, next = fixed_point - 1;; ++excluded) {
            std::swap(all[next], all[excluded]);
            position_[all[next]] = next;
            position_[all[excluded]] = excluded;
            search_below(all[excluded], excluded);
            top_turns_taken_ = excluded + 1;
            if (--turns_left == 0) break;
            for (next = excluded + 1; joined_to_fixed_point(all[next]);) ++next;
        }
        return std::move(found_);
    }

private:
    /// All cliques of the newcomer and the nodes after it in the list of all, as the search below it finds them.
    void search_below(int newcomer, int its_position) {
        poll();
        Extensions& to = level(1);
        const std::span<const int> alters = neighbours_.getalters(newcomer);
        to.nodes.assign(alters.begin(), alters.end());
        std::ranges::sort(to.nodes, {}, [&](int node) { return position_[node]; });
        to.end = std::ssize(to.nodes);
        to.excluded =
            static_cast<int>(std::ranges::count_if(to.nodes, [&](int node) { return position_[node] < its_position; }));
        to.turns_left = 0;
        if (1 + to.candidates() < minimum_size_) return;
        work_ += std::int64_t{to.end} * to.end;
        members_.assign(1, newcomer);
        if (to.end == 0) keep(members_);
        if (to.candidates() == 0) return;

        number_locally(to);
        choose_fixed_point(to);
        while (members_.size() > 1 || to.turns_left > 0) {
            poll();
            if (level(members_.size()).turns_left > 0) {
                take_turn();
            } else {
                members_.pop_back();
            }
        }
    }

    /// Renames the nodes of the list by their places in it, and ties them as they are tied.
    void number_locally(Extensions& list) {
        global_.assign(list.nodes.begin(), list.nodes.end());
        for (int i = 1; i <= list.end; ++i) local_[global_[i - 1]] = i;
        joined_ = BitRows(list.end);
        for (int i = 1; i <= list.end; ++i) {
            for (const int alter : neighbours_.getalters(global_[i - 1])) {
                if (local_[alter] != 0) joined_.join(i, local_[alter]);
            }
            list.nodes[i - 1] = i;
        }
        for (const int node : global_) local_[node] = 0;
    }

    Extensions& level(std::size_t depth) { return stack_[depth]; }

    /// The gauge counts the turns of the top level.
    void poll() {
        if (++work_ < work_between_polls) return;
        work_ = 0;
        gauge_ == Gauge::shown ? checkpoint(top_turns_taken_, top_turns_) : checkpoint();
    }

    /// Holds a group found, unless the groups would take more memory than they may.
    Group& keep(const Group& group) {
        words_held_ += words_of_a_group + std::ssize(group);
        if (words_held_ > most_words_held) {
            throw Error(fmt::format("ERROR: There are more than {} maximal groups, too many to hold in memory.",
                                    found_.size()));
        }
        return found_.emplace_back(group);
    }

    /// Adds the next candidate to the members. It stays there if that leaves something to search.
    void take_turn() {
        Extensions& from = level(members_.size());
        Extensions& to = level(members_.size() + 1);
        std::swap(from.nodes[from.next], from.nodes[from.excluded]);
        const int newcomer = from.nodes[from.excluded];
        members_.push_back(global_[newcomer - 1]);
        narrow(from, joined_[newcomer], to);
        end_turn(from);
        work_ += from.end;

        to.turns_left = 0;
        if (std::ssize(members_) + to.candidates() < minimum_size_) return;
        if (to.end == 0) std::ranges::sort(keep(members_));
        if (to.candidates() > 0) {
            work_ += std::int64_t{to.end} * to.candidates();
            choose_fixed_point(to);
        }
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

    /// Each node's neighbours, ascending and without itself.
    Graph neighbours_;
    int minimum_size_;
    Gauge gauge_;
    /// Where each node stands in the list of all.
    std::vector<int> position_;
    /// Below the top level: the nodes of the list by their numbers there, and those numbers (0: not in the list).
    std::vector<int> global_;
    std::vector<int> local_;
    BitRows joined_{0};
    std::vector<char> joined_to_fixed_point_;
    /// Entry k belongs to the first k members.
    std::vector<Extensions> stack_;
    Group members_;
    Groups found_;
    /// The nodes looked at since the last poll.
    std::int64_t work_ = 0;
    std::int64_t words_held_ = 0;
    int top_turns_ = 0;
    int top_turns_taken_ = 0;
};

bool has_diameter_within(const Graph& graph, const Group& group, int steps, BreadthFirst& search) {
    const auto stays_inside = [&](int, int to) { return std::ranges::binary_search(group, to); };
    return std::ranges::all_of(group, [&](int member) {
        search.from(graph, member, {.max_distance = steps}, stays_inside);
        return search.order().size() == group.size();
    });
}

}  // namespace

Groups FindMaximalCliques(const Graph& graph, int minimum_size, Gauge gauge) {
    return CliqueSearch(graph, minimum_size, gauge).run();
}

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

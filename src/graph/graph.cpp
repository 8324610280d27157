/*
 * Builds graphs as one array of alters plus the position where each node's list ends, and derives
 * changed graphs as new objects. Most builders append the arcs of one ego and then close its list,
 * even an empty one, because a list's position is what identifies its node. Reversal places arcs
 * by counting instead, and its sorted output is what the neighbourhood sets rest on.
 */
#include "graph/graph.h"

#include <iterator>
#include <numeric>

namespace kovalt {

Graph::Graph(const tnodelist& list) {
    alters_.reserve(list.countarcs());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        std::ranges::copy_if(list.getalters(ego), std::back_inserter(alters_),
                             [&](int alter) { return alter <= list.nr(); });
        end_list();
    }
}

Graph::Graph(const SparseRows& m) {
    for (int i = 1; i <= m.n(); ++i) {
        const std::span<const int> columns = m.columns(i);
        const std::span<const float> cells = m.values(i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] <= m.n() && is_tie(cells[c])) alters_.push_back(columns[c]);
        }
        end_list();
    }
}

// The new arc goes in where the list of `from` ends, so that end and all later ones move up by
// one. An arc that already exists is repeated.
Graph Graph::with_arc(int from, int to) const {
    check_index(from, n());
    check_index(to, n());
    Graph changed = *this;
    changed.alters_.insert(changed.alters_.begin() + static_cast<std::ptrdiff_t>(ends_[from]), to);
    for (std::size_t ego = from; ego < changed.ends_.size(); ++ego) ++changed.ends_[ego];
    return changed;
}

Graph Graph::without_arc(int from, int to) const {
    check_index(from, n());
    Graph changed;
    changed.alters_.reserve(alters_.size());
    for (int ego = 1; ego <= n(); ++ego) {
        for (const int alter : getalters(ego)) {
            if (ego != from || alter != to) changed.alters_.push_back(alter);
        }
        changed.end_list();
    }
    return changed;
}

Graph Graph::reversed() const {
    Graph turned;
    turned.ends_.assign(ends_.size(), 0);
    // First the arcs into each node are counted, then running sums turn the counts into list ends.
    // For arcs 1-2 and 3-2 among 3 nodes, the counts 0, 0, 2, 0 become the ends 0, 0, 2, 2.
    for (const int alter : alters_) ++turned.ends_[alter];
    std::partial_sum(turned.ends_.begin(), turned.ends_.end(), turned.ends_.begin());

    turned.alters_.resize(alters_.size());
    // A copy, because these positions advance while the ends must stay. Node 2 starts at ends_[1];
    // egos are visited in ascending order, which sorts each list.
    std::vector<std::size_t> next_free = turned.ends_;
    for (int ego = 1; ego <= n(); ++ego) {
        for (const int alter : getalters(ego)) turned.alters_[next_free[alter - 1]++] = ego;
    }
    return turned;
}

Graph Graph::neighborhoods(TieDirection direction) const {
    const Graph incoming = reversed();
    const Graph outgoing = incoming.reversed();  // for its ascending lists
    Graph result;
    std::vector<int> neighbors;
    for (int ego = 1; ego <= n(); ++ego) {
        const std::span<const int> out = outgoing.getalters(ego), in = incoming.getalters(ego);
        neighbors.clear();
        switch (direction) {
            case TieDirection::out: std::ranges::copy(out, std::back_inserter(neighbors)); break;
            case TieDirection::in: std::ranges::copy(in, std::back_inserter(neighbors)); break;
            case TieDirection::both: std::ranges::set_intersection(out, in, std::back_inserter(neighbors)); break;
            case TieDirection::either: std::ranges::set_union(out, in, std::back_inserter(neighbors)); break;
        }
        std::erase(neighbors, ego);
        // Repeated arcs survive the set operations, but lie side by side in the sorted list, so
        // dropping adjacent repeats is enough.
        std::ranges::unique_copy(neighbors, std::back_inserter(result.alters_));
        result.end_list();
    }
    return result;
}

}  // namespace kovalt

/*
 * Prepares what each_pair needs to cross-tabulate an ego's triads over two periods, and gathers
 * its counts into a table. The constructor merges both periods' alter ties into one sorted list
 * for each node and counts the network's pairs by tie pattern. For each ego, enter marks the set
 * in in_set_ and leave clears it again, so one object serves one ego at a time.
 */
#include "analysis/ego/change/triad_change.h"

#include <algorithm>

namespace kovalt {
namespace {

Graph ties_of(const tsmat& m) {
    return Graph(m, [](float cell) { return cell > 0; });
}

}  // namespace

TriadChange::TriadChange(const tsmat& first, const tsmat& second, TieDirection ego_ties, AlterTie alter_ties)
    : TriadChange({ties_of(first), ties_of(second)}, ego_ties, alter_ties) {}

TriadChange::TriadChange(const std::array<Graph, 2>& ties, TieDirection ego_ties, AlterTie alter_ties)
    : n_(ties[0].n()), neighbours_(n_ + 1), in_set_(n_ + 1), period_of_pair_(n_ + 1) {
    const TieDirection pairing = alter_ties == AlterTie::reciprocated ? TieDirection::both : TieDirection::either;
    for (int t = 0; t < 2; ++t) alters_[t] = ties[t].neighborhoods(ego_ties);
    const std::array<Graph, 2> paired{ties[0].neighborhoods(pairing), ties[1].neighborhoods(pairing)};
    for (int node = 1; node <= n_; ++node) {
        std::vector<Neighbour>& list = neighbours_[node];
        for (int t = 0; t < 2; ++t) {
            for (const int other : paired[t].getalters(node)) list.push_back({other, 1 << t});
        }
        // Sorting brings the two entries of a node tied at both periods together: {5, 1} and {5,
        // 2} merge into {5, 3}.
        std::ranges::sort(list, {}, &Neighbour::node);
        std::size_t kept = 0;
        for (const Neighbour& neighbour : list) {
            if (kept > 0 && list[kept - 1].node == neighbour.node) {
                list[kept - 1].periods |= neighbour.periods;
            } else {
                list[kept++] = neighbour;
            }
        }
        list.resize(kept);
        for (const Neighbour& neighbour : list) {
            // A pair stands in the lists of both its nodes; only the lower node counts it.
            if (neighbour.node > node) ++pairs_[neighbour.periods];
        }
    }
    // Widened before the product, which passes the range of a 32-bit int at 100000 nodes.
    const std::int64_t all = static_cast<std::int64_t>(n_) * (n_ - 1) / 2;
    pairs_[0] = all - pairs_[1] - pairs_[2] - pairs_[3];
}

void TriadChange::enter(int ego) {
    // The set S: ego, then its alters of either period, each with the periods at which it is an alter.
    set_ = {ego};
    // 4 marks the ego as a member of the set with both period bits clear, so it is not taken as
    // tied to itself.
    in_set_[ego] = 4;
    for (int t = 0; t < 2; ++t) {
        for (const int alter : alters_[t].getalters(ego)) {
            if (in_set_[alter] == 0) set_.push_back(alter);
            in_set_[alter] |= 1 << t;
        }
    }
}

void TriadChange::leave() {
    // Clears the entries that enter set and no others, which costs the size of the set, not n.
    for (const int node : set_) in_set_[node] = 0;
}

TriadTable TriadChange::of(int ego) {
    TriadTable table{};
    each_pair(ego, [&](int first, int second, int, int, std::int64_t pairs) { table[first][second] += pairs; });
    return table;
}

}  // namespace kovalt

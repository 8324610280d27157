#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/ego/change/ego_tie_change.h"
#include "graph/graph.h"

namespace kovalt {

// Each pair of other nodes forms a triad with an ego, typed 2E + A: E of the two are tied to the ego, and A says
// whether the two are tied to each other. 4, "E2A0", is brokerage. A tie is a present cell above 0.

inline constexpr std::array triad_labels{"E0A0", "E0A1", "E1A0", "E1A1", "E2A0", "E2A1"};

/// Whether two alters are tied by a reciprocated pair of arcs, or by either arc.
enum class AlterTie { reciprocated, any };

using TriadTable = std::array<std::array<std::int64_t, 6>, 6>;

/// The triads around each ego at two periods, cross-tabulated: row the type at the first, column at the second.
class TriadChange {
public:
    /// The ties of each period: its present cells above 0.
    TriadChange(const std::array<Graph, 2>& ties, TieDirection ego_ties, AlterTie alter_ties);
    TriadChange(const tsmat& first, const tsmat& second, TieDirection ego_ties, AlterTie alter_ties);
    TriadChange(const SparseRows& first, const SparseRows& second, TieDirection ego_ties, AlterTie alter_ties)
        : TriadChange({Graph(first), Graph(second)}, ego_ties, alter_ties) {}

    /// Sums to (n - 1)(n - 2)/2: the pairs that hold the ego are no triads. Only the pairs that touch an alter of
    /// either period are visited; the others are E0 at both, counted from the network's pairs by their alter ties.
    /// O(S^2 + the alter ties of S), S the alters of both periods.
    TriadTable of(int ego);

    /// Calls count(first type, second type, a, b, pairs) for the pairs of other nodes, in bulk where a and b are 0:
    /// those are never brokerage, which needs both tied to the ego.
    template <class Count>
    void each_pair(int ego, Count count);

private:
    struct Neighbour {
        int node;
        /// Bit 1: tied at the first period, bit 2: at the second.
        int periods;
    };

    void enter(int ego);
    void leave();

    int n_;
    std::vector<int> set_;
    std::array<Graph, 2> alters_;
    std::vector<std::vector<Neighbour>> neighbours_;
    /// The unordered pairs of the whole network by their periods' alter ties.
    std::array<std::int64_t, 4> pairs_{};
    std::vector<int> in_set_, period_of_pair_;
};

template <class Count>
void TriadChange::each_pair(int ego, Count count) {
    enter(ego);
    const auto ego_count = [&](int node, int t) { return (in_set_[node] >> t) & 1; };
    const auto type = [&](int a, int b, int t, int periods) {
        return 2 * (ego_count(a, t) + ego_count(b, t)) + ((periods >> t) & 1);
    };
    std::array<std::int64_t, 4> touching{};
    const std::int64_t outside = n_ - static_cast<std::int64_t>(set_.size());
    for (std::size_t p = 0; p < set_.size(); ++p) {
        const int a = set_[p];
        std::int64_t tied_outside = 0;
        for (const Neighbour& neighbour : neighbours_[a]) {
            period_of_pair_[neighbour.node] = neighbour.periods;
            if (in_set_[neighbour.node] != 0) continue;
            ++touching[neighbour.periods];
            ++tied_outside;
            const int b = neighbour.node, periods = neighbour.periods;
            if (a != ego) count(type(a, b, 0, periods), type(a, b, 1, periods), a, b, 1);
        }
        touching[0] += outside - tied_outside;
        if (a != ego) count(type(a, 0, 0, 0), type(a, 0, 1, 0), 0, 0, outside - tied_outside);
        for (std::size_t q = 0; q < p; ++q) {
            const int b = set_[q];
            const int periods = period_of_pair_[b];
            ++touching[periods];
            if (a != ego && b != ego) count(type(a, b, 0, periods), type(a, b, 1, periods), a, b, 1);
        }
        for (const Neighbour& neighbour : neighbours_[a]) period_of_pair_[neighbour.node] = 0;
    }
    for (int periods = 0; periods < 4; ++periods) {
        count(periods & 1, (periods >> 1) & 1, 0, 0, pairs_[periods] - touching[periods]);
    }
    leave();
}

}  // namespace kovalt

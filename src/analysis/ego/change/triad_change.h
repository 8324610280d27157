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
    TriadChange(const tsmat& first, const tsmat& second, TieReading ego_ties, AlterTie alter_ties);

    /// Sums to (n - 1)(n - 2)/2: the pairs that hold the ego are no triads. Only the pairs that touch an alter of
    /// either period are visited; the others are E0 at both, counted from the network's pairs by their alter ties.
    /// O(S^2 + the alter ties of S), S the alters of both periods.
    TriadTable of(int ego);

private:
    struct Neighbour {
        int node;
        /// Bit 1: tied at the first period, bit 2: at the second.
        int periods;
    };

    int n_;
    std::array<Graph, 2> alters_;
    std::vector<std::vector<Neighbour>> neighbours_;
    /// The unordered pairs of the whole network by their periods' alter ties.
    std::array<std::int64_t, 4> pairs_{};
    std::vector<int> in_set_, period_of_pair_;
};

}  // namespace kovalt

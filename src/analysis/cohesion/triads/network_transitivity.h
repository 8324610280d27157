#pragma once

#include <cstdint>

#include "core/matrix.h"

namespace kovalt {

// Transitivity of networks whose non-ties are missing cells: every present cell is a tie.

enum class TransitivityStatistic {
    /// Legs and closing pair are ties.
    standard,
    /// Legs are strong ties, above a second cut-off; any tie closes.
    granovetter,
    /// The closing tie is at least as strong as the weaker leg.
    ultrametric,
};

enum class TriadModel {
    /// Each ordered triple (i, j, k) on its own.
    directed_ordered,
    /// Each set of three nodes once: closed if any of its orderings is, else open if any has both legs.
    directed_unordered,
    /// Each middle node j with each pair i < k.
    undirected_ordered,
    /// Each set of three nodes once, over the orderings with the ends ascending.
    undirected_unordered,
};

struct TransitivityCounts {
    std::int64_t examined = 0;
    std::int64_t open = 0;
    std::int64_t closed = 0;
    std::int64_t base() const { return open + closed; }
    /// Closed over base, missing without a base.
    double transitivity() const;
};

/// Counted over the two-paths of the legs, never over all triples: O(sum of squared degrees), and a sort of the triples
/// for the unordered models. `strong` is the cut-off of a strong leg, which only the granovetter statistic reads.
[[nodiscard]] TransitivityCounts count_transitivity(const tsmat& ties, TransitivityStatistic statistic,
                                                    TriadModel model, double strong = 0);

}  // namespace kovalt

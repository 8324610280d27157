#pragma once

#include "core/matrix.h"

namespace kovalt {

// The honest broker is the object of trust-like ties from alters who need not trust each other. An ego's alters are
// the nodes that send it a tie, a present cell above 0; with `mutual`, only those to whom it sends one too.

/// Size, Pairs, HBI0, HBI1, HBI2 and their shares of the pairs nHBI0, nHBI1, nHBI2: the pairs of alters tied in
/// neither, one or both directions. Without a pair, the last six are missing. O(n^2 + sum over egos of Size^2).
tsmat honest_broker_indices(const tsmat& network, bool mutual);

struct HonestBrokerChange {
    /// T1Size, T1Opps, T1Brok, T1Pct, the same at T2, and the differences.
    tsmat simple;
    /// Opportunities kept, lost, gained and never, the same of brokerage, and the shares of brokerage in each.
    tsmat detailed;
};

/// Between two periods: a pair of other nodes that both send to ego is an opportunity, and brokerage while they are
/// untied, their cells within 0.0001 of 0. `mutual` counts in the sizes alone. Only the pairs among nodes that send to
/// ego at either period are visited; the others are never opportunities. O(n^2 + sum over egos of Size^2).
HonestBrokerChange honest_broker_change(const tsmat& first, const tsmat& second, bool mutual);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"
#include "graph/score_scaling.h"

namespace kovalt {

// NWC and NWCI centrality: a node loses by each of its ties, the more the higher its partner stands. Row scores come
// from the ties sent and column scores from those received. All read the tie_weights of the matrix. A pass is O(n^2).
// Normalized, what a node loses is divided by n - 1.

struct NwcScores {
    tdvec rows, columns;
};

/// n - 1, less each positive tie as a share of the partner's total (the diagonal counts as a tie, but in no total).
NwcScores NwcInitialScores(const tsmat& network, Scaling scaling);

/// 1, less those shares times the partner's previous score as the other end: a receiver's column score, a sender's
/// row score.
NwcScores NwcIterate(const tsmat& network, const NwcScores& previous, Scaling scaling);

/// 1, less each tie times the partner's previous score of the same kind, over n - 1.
NwcScores NwciIterateSame(const tsmat& network, const NwcScores& previous);
/// The same with the partner's previous score of the opposite kind.
NwcScores NwciIterateOpp(const tsmat& network, const NwcScores& previous);

/// The fixed point of the row scores of NwciIterateSame. O(n^3); throws NoConvergence.
tdvec NwciKatzScores(const tsmat& network);
/// The fixed point of NwciIterateOpp. O(n^3); throws NoConvergence.
NwcScores NwciKatzRowColumnScores(const tsmat& network);

}  // namespace kovalt

#pragma once

#include <optional>

#include "graph/principal_eigenvector.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

struct Symmetrization {
    bool had_missing = false;
    bool was_asymmetric = false;
};

/// In a square network, a pair with a missing cell becomes 0 and any other takes the larger of its cells.
Symmetrization symmetrize_for_eigenvector(tsmat& network);

struct SymmetrizedTies {
    SparseRows ties;
    Symmetrization found;
};

/// The cells that symmetrize_for_eigenvector leaves other than 0, found from those of the network that are not 0, which
/// `cells` holds: O(n + ties).
[[nodiscard]] SymmetrizedTies symmetrized_ties(const SparseRows& cells);

struct IteratedEigenvector {
    tsvec scores;
    bool converged = false;
};

/// The principal eigenvector of a symmetric matrix to about four decimals; zeros if it has no ties.
/// At most 600 passes over the ties.
[[nodiscard]] IteratedEigenvector iterated_eigenvector(SparseRows ties, ScoreSigns signs);

/// As a percentage of a star's. Nothing for fewer than three nodes.
[[nodiscard]] std::optional<double> eigenvector_centralization(const tsvec& scores);

}  // namespace kovalt

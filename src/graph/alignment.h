#pragma once

#include "core/matrix.h"

namespace kovalt {

// Alignment spreads the known positions of some nodes over a network: in each pass, every other node takes the sum of
// its senders' scores times their ties. A given score of 0 marks a node as free. A pass is O(n^2).

/// Of which totals the tie_weights become shares first. A total that is not positive divides nothing.
enum class TieShares { none, of_column, of_row, of_matrix };

struct AlignmentOptions {
    int maxpasses;
    TieShares shares = TieShares::of_column;
    /// The passes end when no score moves by more.
    double tolerance = 0.001;
};

struct Alignment {
    /// All 0 if no pass ran.
    tdvec scores;
    /// The pass that converged; one more than were run if none did.
    std::int64_t passes = 1;
};

/// Throws Error if fewer scores are given than there are nodes.
Alignment AlignmentScores(const tsmat& network, const tdvec& given, const AlignmentOptions& options);
/// The same, but each pass scales the scores of the free nodes to unit length.
Alignment AlignmentScoresItalign(const tsmat& network, const tdvec& given, const AlignmentOptions& options);

}  // namespace kovalt

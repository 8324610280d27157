#pragma once

#include <numbers>

#include "numeric/linear/singular_vectors.h"

namespace kovalt {

struct EigenvectorScores {
    /// Of unit length.
    tsvec scores;
    double eigenvalue = 0;
    /// All eigenvalues, descending.
    tevec spectrum;
};

/// The eigenvector of the largest eigenvalue of a network's tie_weights, symmetrized by the maximum ("Factoring and
/// weighting approaches to status scores and clique identification", Journal of Mathematical Sociology 2, 1972). Throws
/// NoConvergence. O(n^3), the cost of the eigenvalues alone.
[[nodiscard]] EigenvectorScores principal_eigenvector(tsmat network, ScoreSigns signs = ScoreSigns::positive);

/// The score of a star's centre: no node of a network without self-ties has more.
inline constexpr double star_centre_score = std::numbers::sqrt2 / 2;

constexpr double percent_of_star_centre(double score) { return score * 100 / star_centre_score; }

}  // namespace kovalt

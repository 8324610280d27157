#pragma once

#include <optional>

#include "core/matrix.h"
#include "numeric/linear/no_convergence.h"
#include "numeric/linear/progress_lines.h"

namespace kovalt {

// Weighted counts of the walks that start at each node ("A new status index derived from sociometric analysis",
// Psychometrika 18, 1953; "Power and Centrality: A Family of Measures", American Journal of Sociology 92, 1987). All
// read the tie_weights of the matrix, diagonal included. Those that invert take O(n^3), drop the directions in which
// the matrix is singular, and throw NoConvergence.

/// I - beta A, for a square A without missing cells.
[[nodiscard]] tdmat identity_minus(double beta, const tsmat& weights);

/// In the order of the dialog's list.
enum class ScoreNormalization { none, unit_length, unit_mean_square, unit_maximum };

/// Missing scores stay missing, and nothing changes where the divisor is 0.
void NormalizeCentralityScores(tsvec& scores, ScoreNormalization normalization);

/// factor / the largest eigenvalue; nothing if that is 0.
/// Throws NoConvergence "Unable to calculate maximum eigenvalue.".
[[nodiscard]] std::optional<double> BetaFromMaxEigenvalue(const tsmat& network, double factor = 0.995f);

struct BetaCentralityWithInverse {
    tsvec scores;
    /// Of I - beta A.
    tsmat inverse;
};

/// (I - beta A)^-1 A 1, with the inverse, which it does not save.
BetaCentralityWithInverse BetaCentralityAndInverse(const tsmat& network, double beta,
                                                   ScoreNormalization normalization = ScoreNormalization::none,
                                                   const ProgressLines& memo = no_progress_lines);

/// (I - beta A)^-1 A 1. Saves the inverse as the dataset "bonamat".
tsvec BetaCentralityByInverse(const tsmat& network, double beta,
                              ScoreNormalization normalization = ScoreNormalization::none,
                              const ProgressLines& memo = no_progress_lines);

/// Stores those scores as column 1. A table without cells first takes the row labels, and "B" + beta as its heading.
void BetaCentralityColumn(tsmat& table, const tsmat& network, double beta,
                          const ProgressLines& memo = no_progress_lines);

struct OutInScores {
    tsvec out, in;
};

/// The same for A and for A'. Saves nothing.
OutInScores BetaCentralityInOutByInverse(const tsmat& network, double beta,
                                         const ProgressLines& memo = no_progress_lines);

/// The sum of beta^k A^(k + 1) 1 for k = 0..last_power. The memo gets one line for each k, which takes O(n^2).
tsvec BetaCentralityByPowers(const tsmat& network, double beta, int last_power,
                             const ProgressLines& memo = no_progress_lines);

/// (I - beta A)^-1 1: the solution of x = 1 + beta A x.
tdvec katz_scores(const tsmat& network, double beta);

/// (I - beta^2 A A')^-1 (1 + beta A 1): the x that solves x = 1 + beta A y with y = 1 + beta A' x. For y, pass A'.
tdvec alternating_katz_scores(const tsmat& network, double beta);

/// The network with its negative cells multiplied by the weight, and 0 for the missing ones.
[[nodiscard]] tsmat weigh_negative_ties(tsmat network, double weight);

/// The katz_scores of a signed network whose negative ties count `negweight` times.
tsvec PNCentralityByInverse(tsmat network, double beta, double negweight);

}  // namespace kovalt

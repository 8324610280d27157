#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

// The P1 model of a directed network ("An exponential family of probability distributions for directed graphs", Journal
// of the American Statistical Association 76, 1981): each dyad's state depends on the overall choice (theta),
// reciprocity (rho), and the sender's expansiveness (alpha) and receiver's popularity (beta).

struct P1Fit {
    double gsquare = 0;
    int df = 0;
    /// For each actor; missing for one whose out-degree (alpha) or in-degree (beta) is 0 or all others.
    tevec alpha, beta;
    double theta = 0, rho = 0;
    /// The fitted chance of a tie from i to j; 0 on the diagonal.
    tdmat expected;
};

/// Throws Error for a cell off the diagonal that is neither 0 nor 1, and when the last actor neither sends nor receives
/// ties to some but not all others. The dyad table is fitted to its six two-way margins by iterative proportional
/// fitting (at most 100 cycles, until no cell moves by more than 1E-5), and the parameters by least squares on the
/// logarithms of the fitted dyad states, whose normal equations are summed from each equation's few non-zero entries.
/// O(cycles x n^2) for the fitting, O(n^3) for the normal equations and their solution.
[[nodiscard]] P1Fit fit_p1(const tsmat& network);

}  // namespace kovalt

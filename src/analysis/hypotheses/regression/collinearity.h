#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/hypotheses/regression/normal_equations.h"
#include "numeric/regression/scaled_least_squares.h"

namespace kovalt {

// Independents that the others determine. The data do not define their coefficients: any division of the part that
// they have in common fits as well, so their coefficients are given as the fit divides it and are not tested. Every
// regression of this folder judges them by the one rule below, and a fit statistic that counts the independents counts
// them by their rank.

// An independent whose residual on the others and the intercept keeps no more than determined_share of its sum of
// squares about its mean is what they determine; what is left is rounding. A constant independent is the intercept
// again.

/// Whether the others determine each independent of the sums, counted from 0. O(independents^4).
[[nodiscard]] std::vector<bool> determined_independents(const RegressionSums& sums);

/// How many parameters the independents add to the intercept, by the same rule: the rank of the independents and the
/// intercept, less one. Two copies count once, a constant not at all. O(independents^3).
[[nodiscard]] int independent_rank(const RegressionSums& sums);

/// 1 - (1 - R-square)(observations - 1) / (observations - rank - 1); missing without R-square or a degree of freedom.
[[nodiscard]] double adjusted_rsquare(double rsquare, std::int64_t observations, int rank);

/// The report's line that names the independents that are determined, or nothing if none is.
[[nodiscard]] std::string collinearity_note(const std::vector<std::string>& names, const std::vector<bool>& determined);

}  // namespace kovalt

#pragma once

#include <string>
#include <vector>

#include "analysis/hypotheses/regression/normal_equations.h"

namespace kovalt {

// Independents that the others determine. The data do not define their coefficients: any division of the part that
// they have in common fits as well, so their coefficients are given as the fit divides it and are not tested. Every
// regression of this folder judges them by the one rule below.

/// An independent whose residual on the others and the intercept keeps no more than this share of its sum of squares
/// about its mean is what they determine; what is left is rounding. A constant independent is the intercept again.
inline constexpr double determined_share = 1e-10;

/// Whether the others determine each independent of the sums, counted from 0. O(independents^4).
[[nodiscard]] std::vector<bool> determined_independents(const RegressionSums& sums);

/// The report's line that names the independents that are determined, or nothing if none is.
[[nodiscard]] std::string collinearity_note(const std::vector<std::string>& names, const std::vector<bool>& determined);

}  // namespace kovalt

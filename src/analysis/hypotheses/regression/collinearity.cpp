/*
 * Judges from the codeviations of the independents which of them the others determine, and carries
 * the result into the fit statistic and the report. The rank stands in for the number of
 * independents in the degrees of freedom, and the flags pick the names for the note.
 */
#include "analysis/hypotheses/regression/collinearity.h"

#include <algorithm>

#include <fmt/format.h>

namespace kovalt {
std::vector<bool> determined_independents(const RegressionSums& sums) {
    return determined_columns(sums.independent_codeviations());
}

int independent_rank(const RegressionSums& sums) { return determined_rank(sums.independent_codeviations()); }

double adjusted_rsquare(double rsquare, std::int64_t observations, int rank) {
    const auto n = static_cast<double>(observations);
    // An R-square of 0.5 with 11 observations and rank 2 leaves 8 degrees of freedom and gives 1 -
    // 0.5 * 10 / 8 = 0.375. A weak fit can come out negative.
    const double freedom = n - rank - 1;
    return freedom > 0 && !is_missing(rsquare) ? 1 - (1 - rsquare) * (n - 1) / freedom : missing;
}

std::string collinearity_note(const std::vector<std::string>& names, const std::vector<bool>& determined) {
    std::vector<std::string> named;
    // Names and flags are paired by position, up to the end of the shorter list.
    for (std::size_t l = 0; l < names.size() && l < determined.size(); ++l) {
        if (determined[l]) named.push_back(names[l]);
    }
    if (named.empty()) return {};
    std::string list = named.front();
    // Only the last name is joined by "and": a, b, c becomes "a, b and c".
    for (std::size_t l = 1; l < named.size(); ++l) list += (l + 1 == named.size() ? " and " : ", ") + named[l];
    const bool one = named.size() == 1;
    return fmt::format(
        "{} {} collinear with the other independents and the intercept: {} not defined because of "
        "singularities.",
        list, one ? "is" : "are", one ? "its coefficient is" : "their coefficients are");
}

}  // namespace kovalt

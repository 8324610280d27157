#include "analysis/hypotheses/regression/collinearity.h"

#include <algorithm>

#include <fmt/format.h>

namespace kovalt {
namespace {

/// What is left of the sum of squares of independent k once each other independent that is not determined by those
/// before it is partialled out, by Gaussian elimination of the codeviations.
double residual_squares(tdmat a, int k, const tevec& own) {
    const int p = a.nr();
    for (int j = 1; j <= p; ++j) {
        if (j == k || !(a(j, j) > determined_share * own[j])) continue;
        for (int r = 1; r <= p; ++r) {
            if (r == j) continue;
            const double factor = a(r, j) / a(j, j);
            for (int c = 1; c <= p; ++c) a(r, c) -= factor * a(j, c);
        }
        for (int r = 1; r <= p; ++r) a(r, j) = a(j, r) = 0;
    }
    return a(k, k);
}

}  // namespace

std::vector<bool> determined_independents(const RegressionSums& sums) {
    const int p = sums.independents();
    tdmat codeviations(p, p);
    tevec own(p);
    for (int v = 1; v <= p; ++v) {
        for (int w = 1; w <= p; ++w) codeviations(v, w) = sums.codeviation(v, w);
        own[v] = codeviations(v, v);
    }
    std::vector<bool> determined;
    for (int k = 1; k <= p; ++k)
        determined.push_back(!(residual_squares(codeviations, k, own) > determined_share * own[k]));
    return determined;
}

std::string collinearity_note(const std::vector<std::string>& names, const std::vector<bool>& determined) {
    std::vector<std::string> named;
    for (std::size_t l = 0; l < names.size() && l < determined.size(); ++l) {
        if (determined[l]) named.push_back(names[l]);
    }
    if (named.empty()) return {};
    std::string list = named.front();
    for (std::size_t l = 1; l < named.size(); ++l) list += (l + 1 == named.size() ? " and " : ", ") + named[l];
    const bool one = named.size() == 1;
    return fmt::format(
        "{} {} collinear with the other independents and the intercept: {} not defined because of "
        "singularities.",
        list, one ? "is" : "are", one ? "its coefficient is" : "their coefficients are");
}

}  // namespace kovalt

#include "analysis/hypotheses/regression/collinearity.h"

#include <algorithm>

#include <fmt/format.h>

namespace kovalt {
namespace {

/// Partials each independent but `skipped` out of the codeviations in turn, by Gaussian elimination, where those before
/// it do not determine it; returns how many it partialled out.
int partial_out(tdmat& a, const tevec& own, int skipped = 0) {
    const int p = a.nr();
    int partialled = 0;
    for (int j = 1; j <= p; ++j) {
        if (j == skipped || !(a(j, j) > determined_share * own[j])) continue;
        ++partialled;
        for (int r = 1; r <= p; ++r) {
            if (r == j) continue;
            const double factor = a(r, j) / a(j, j);
            for (int c = 1; c <= p; ++c) a(r, c) -= factor * a(j, c);
        }
        for (int r = 1; r <= p; ++r) a(r, j) = a(j, r) = 0;
    }
    return partialled;
}

/// The codeviations of the independents, and each one's own.
std::pair<tdmat, tevec> codeviations_of(const RegressionSums& sums) {
    const int p = sums.independents();
    tdmat codeviations(p, p);
    tevec own(p);
    for (int v = 1; v <= p; ++v) {
        for (int w = 1; w <= p; ++w) codeviations(v, w) = sums.codeviation(v, w);
        own[v] = codeviations(v, v);
    }
    return {std::move(codeviations), std::move(own)};
}

}  // namespace

std::vector<bool> determined_independents(const RegressionSums& sums) {
    const auto [codeviations, own] = codeviations_of(sums);
    std::vector<bool> determined;
    for (int k = 1; k <= sums.independents(); ++k) {
        // What is left of its sum of squares once the others are partialled out.
        tdmat a = codeviations;
        partial_out(a, own, k);
        determined.push_back(!(a(k, k) > determined_share * own[k]));
    }
    return determined;
}

int independent_rank(const RegressionSums& sums) {
    auto [codeviations, own] = codeviations_of(sums);
    return partial_out(codeviations, own);
}

double adjusted_rsquare(double rsquare, std::int64_t observations, int rank) {
    const auto n = static_cast<double>(observations);
    const double freedom = n - rank - 1;
    return freedom > 0 && !is_missing(rsquare) ? 1 - (1 - rsquare) * (n - 1) / freedom : missing;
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

#include "analysis/change/marginals/match_marginals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/single_range.h"
#include "numeric/fitting/margin_scaling.h"

namespace kovalt {
namespace {

constexpr double scaling_tolerance = 0.0001;

std::vector<double> factors(std::span<const double> sums, std::span<const double> targets) {
    return scaling_factors(sums, targets, [](double sum) { return std::abs(sum) >= scaling_tolerance; });
}

std::vector<double> scaled(std::span<const double> targets, int exponent) {
    std::vector<double> result;
    for (const double x : targets) result.push_back(std::ldexp(x, exponent));
    return result;
}

}  // namespace

bool ScaleToMarginals(tsmat& m, std::span<const double> row_targets, std::span<const double> column_targets,
                      int most_iterations) {
    // Targets near the end of the single range would take cells beyond it midway, and their sums to not-a-number. The
    // fit to targets a power of 2 smaller is scaled back instead, which leaves beyond the range only what lies there.
    constexpr double near_the_end = 1e37;
    if (const int exponent =
            std::max(exponent_from(row_targets, near_the_end), exponent_from(column_targets, near_the_end));
        exponent != 0) {
        const bool converged =
            ScaleToMarginals(m, scaled(row_targets, -exponent), scaled(column_targets, -exponent), most_iterations);
        for (float& x : m.cells()) x = is_missing(x) ? x : std::ldexp(x, exponent);
        return converged;
    }
    // Before the first column step the row sums are taken as 0, so the first row step leaves every row as it is.
    std::vector<double> rows(m.nr());
    for (int iteration = 1; iteration <= most_iterations; ++iteration) {
        scale_rows(m, factors(rows, row_targets));
        const std::vector<double> columns = column_sums(m, SumPrecision::double_);
        if (sums_meet(columns, column_targets, scaling_tolerance, false)) return true;
        scale_columns(m, factors(columns, column_targets));
        rows = row_sums(m, SumPrecision::double_);
        if (sums_meet(rows, row_targets, scaling_tolerance, false)) return true;
    }
    return false;
}

}  // namespace kovalt

#include "analysis/change/marginals/match_marginals.h"

#include <cmath>
#include <vector>

#include "numeric/fitting/margin_scaling.h"

namespace kovalt {
namespace {

constexpr double scaling_tolerance = 0.0001;

std::vector<double> factors(std::span<const double> sums, std::span<const double> targets) {
    return scaling_factors(sums, targets, [](double sum) { return std::abs(sum) >= scaling_tolerance; });
}

}  // namespace

bool ScaleToMarginals(tsmat& m, std::span<const double> row_targets, std::span<const double> column_targets,
                      int most_iterations) {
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

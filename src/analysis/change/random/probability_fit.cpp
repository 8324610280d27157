/*
 * Scales rows and columns in turn, carrying the column sums of one round into the next so that
 * each test reuses sums already taken for scaling.
 */
#include "analysis/change/random/probability_fit.h"

#include <optional>
#include <vector>

#include "numeric/fitting/margin_scaling.h"

namespace kovalt {
namespace {

// The tolerance is a float, compared in double.
constexpr double fit_tolerance = 0.0001f;
constexpr int most_steps = 50;

std::vector<double> factors(std::span<const double> sums, std::span<const double> targets) {
    return scaling_factors(sums, targets, [](double sum) { return sum > 1e-7; });
}

}  // namespace

int FitMarginalsIpf(tsmat& m, std::span<const double> row_targets, std::span<const double> column_targets) {
    const auto rows_target = row_targets.first(m.nr()), columns_target = column_targets.first(m.nc());
    std::optional<std::vector<double>> previous_columns;
    int steps = 0;
    while (true) {
        ++steps;
        const std::vector<double> rows = row_sums(m, SumPrecision::single);
        scale_rows(m, factors(rows, rows_target));
        // No column sums exist in the first round, so this test can first stop the loop at step 3.
        if (previous_columns && sums_meet(*previous_columns, columns_target, fit_tolerance, true)) break;
        ++steps;
        previous_columns = column_sums(m, SumPrecision::single);
        scale_columns(m, factors(*previous_columns, columns_target));
        // The count is even here, so an odd most_steps would never match and only the tolerance
        // could end the loop.
        if (sums_meet(rows, rows_target, fit_tolerance, true) || steps == most_steps) break;
    }
    return steps;
}

}  // namespace kovalt

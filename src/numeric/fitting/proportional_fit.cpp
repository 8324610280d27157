/*
 * Fits a matrix in place by scaling its rows and columns in turn. Each half-step takes fresh sums,
 * tests them and only then scales. The margin not being tested has just been scaled, so one
 * passing test is enough to stop.
 */
#include "numeric/fitting/proportional_fit.h"

#include <algorithm>
#include <cmath>

#include "numeric/fitting/margin_scaling.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

bool meets(double sum, double target, double crit) {
    // At crit 0, sums near 5000 get a tolerance of about 5e-9; magnitudes below 1 get the floor of
    // 1e-12.
    const double tolerance = crit > 0 ? crit : std::max(1e-12, 1e-12 * std::min(std::abs(sum), std::abs(target)));
    return std::abs(sum - target) <= tolerance;
}

bool all_meet(const std::vector<double>& sums, const std::vector<double>& targets, double crit) {
    for (std::size_t k = 0; k < sums.size(); ++k) {
        // No factor can move a sum of 0, so testing it against a nonzero target could keep the
        // loop running to its limit.
        if (sums[k] != 0 && !meets(sums[k], targets[k], crit)) return false;
    }
    return true;
}

std::vector<double> factors(const std::vector<double>& sums, const std::vector<double>& targets) {
    return scaling_factors(sums, targets, [](double sum) { return sum != 0; });
}

}  // namespace

IpfTargets IpfDefaultMarginals(const tmat& m) {
    // Both margins must add up to the same total to be met together: a 4 x 2 matrix gets four row
    // targets of 1 and two column targets of 2.
    const double column_target = m.nc() > 0 ? static_cast<double>(m.nr()) / m.nc() : 0;
    return {std::vector<double>(m.nr(), 1.0), std::vector<double>(m.nc(), column_target)};
}

int IpfFit(tsmat& m, const IpfTargets& targets, Diagonal diagonal, const IpfLimits& limits) {
    constexpr SumPrecision precision = SumPrecision::double_;
    scale_rows(m, factors(row_sums(m, precision, diagonal), targets.rows), diagonal);
    int iterations = 0;
    while (iterations < limits.max) {
        checkpoint();
        const std::vector<double> columns = column_sums(m, precision, diagonal);
        if (all_meet(columns, targets.columns, limits.crit)) break;
        scale_columns(m, factors(columns, targets.columns), diagonal);
        const std::vector<double> rows = row_sums(m, precision, diagonal);
        // Leaving at either test skips the count, so a pass cut short is not included in the
        // result.
        if (all_meet(rows, targets.rows, limits.crit)) break;
        scale_rows(m, factors(rows, targets.rows), diagonal);
        ++iterations;
    }
    return iterations;
}

}  // namespace kovalt

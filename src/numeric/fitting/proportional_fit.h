#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// Row targets of 1 and column targets of rows / columns, so a square matrix is fitted to be doubly stochastic.
struct IpfTargets {
    std::vector<double> rows, columns;
};
[[nodiscard]] IpfTargets IpfDefaultMarginals(const tmat& m);

struct IpfLimits {
    /// A sum meets its target within this; at 0, within 1E-12 of the smaller magnitude (and at least 1E-12).
    double crit = 0.0001;
    int max = 1000;
};

/// Iterative proportional fitting: the rows are scaled once, then columns and rows in turn until the column sums or the
/// row sums meet their targets, at most `max` times. A row or column whose counted cells sum to 0 is neither scaled
/// nor tested, and missing cells stay. Returns the iterations completed; `max` means that the fit did not converge.
/// O(cells) an iteration.
int IpfFit(tsmat& m, const IpfTargets& targets, Diagonal diagonal, const IpfLimits& limits = {});

}  // namespace kovalt

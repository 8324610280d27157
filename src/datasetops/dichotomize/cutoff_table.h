#pragma once

#include <span>
#include <vector>

#include "base/comparison.h"
#include "base/statistics.h"

namespace kovalt {

/// What dichotomizing at one of the values would give. A statistic without a value is missing.
struct CutoffRow {
    double value = 0;
    /// Missing when the values do not vary.
    double z = missing;
    int frequency = 0;
    /// The product-moment correlation r between the values and their 0/1 result.
    double separation = missing;
    int ones = 0;
    double density = missing;
};

struct CutoffTable {
    /// Of all the values.
    tstatsrec statistics;
    /// One for each distinct value, ascending.
    std::vector<CutoffRow> rows;
};

/// The table for the values of the cells that take part, none missing, in the matrix's order, held against each
/// distinct value by `comparison` (equality within 0.0001). O(n k) for n values of k distinct ones.
[[nodiscard]] CutoffTable cutoff_table(std::span<const double> values, Comparison comparison);

}  // namespace kovalt

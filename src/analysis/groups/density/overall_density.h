#pragma once

#include "base/values.h"
#include "core/matrix.h"

namespace kovalt {

/// The whole-network summary of one matrix. Cells at or above 1E37 are missing and are left out; a square matrix
/// leaves out its diagonal unless it is included, a matrix that is not square counts every cell.
struct OverallDensity {
    /// The number of cells counted.
    double count = 0;
    double sum = 0;
    /// Missing without a counted cell.
    double mean = missing;
    /// Of the population; missing without a counted cell.
    double sd = missing;
    /// The sum over the number of rows; missing without a counted cell.
    double average_degree = missing;
    /// Every counted cell is 0 or 1 (true of a matrix without one).
    bool binary = true;
};

/// One pass over the cells, in double precision.
[[nodiscard]] OverallDensity overall_density(const tsmat& m, Diagonal diagonal);

}  // namespace kovalt

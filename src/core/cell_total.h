#pragma once

#include <cstdint>

#include "core/matrix.h"

namespace kovalt {

struct CellTotal {
    double sum = 0;
    std::int64_t count = 0;

    double mean() const { return count > 0 ? sum / static_cast<double>(count) : missing; }
};

/// Of the cells that are not missing, at a fraction of the cost of getstats. Only a square matrix has a diagonal to
/// exclude.
CellTotal cell_total(const tsmat& m, Diagonal diagonal);

/// The largest cell that is neither missing nor not-a-number, in one vectorized pass; missing if there is none.
double largest_cell(const tsmat& m, Diagonal diagonal);

}  // namespace kovalt

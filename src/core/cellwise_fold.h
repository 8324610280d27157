#pragma once

#include <span>

#include "base/branchless.h"
#include "core/cell_conversion.h"

namespace kovalt {

// Cell-by-cell combinations of datasets of one shape, a row at a time, in which a missing cell of either operand
// makes the result's cell missing.

/// Folds a row of another operand into the result. Single precision loses nothing here: a sum, product or quotient
/// rounds to the same cell by way of double precision.
template <auto operation>
void fold_row(std::span<float> result, std::span<const float> operand) {
    for (std::size_t j = 0; j < result.size(); ++j) {
        const float a = result[j], b = operand[j];
        const auto combined = static_cast<float>(operation(a, b));
        result[j] = blend(is_missing(a), missing_as<float>, blend(is_missing(b), missing_as<float>, combined));
    }
}

/// Divides each valid cell.
inline void divide_row(std::span<float> row, int divisor) {
    for (float& cell : row) {
        if (!is_missing(cell)) cell = to_cell<float>(double{cell} / divisor);
    }
}

}  // namespace kovalt

#pragma once

#include <bitset>

#include "base/values.h"
#include "core/matrix3.h"

namespace kovalt {

/// In the order in which they apply to a cell.
enum class CellTransformation {
    power,
    square,
    square_root,
    log_e,
    log_10,
    absolute,
    negative,
    reciprocal,
    multiply,
    add,
    reverse,
};
inline constexpr int cell_transformation_count = 11;

struct CellTransformations {
    std::bitset<cell_transformation_count> chosen;
    double multiplier = 1;
    double addend = 0;
    double exponent = 1;
    /// Whether cells (i, i) of square matrices change.
    Diagonal diagonal = Diagonal::excluded;

    bool has(CellTransformation t) const { return chosen.test(static_cast<int>(t)); }
};

/// x raised to the power: a whole exponent by multiplication, any other through the logarithm, so that a negative x
/// with a fractional exponent gives not-a-number.
[[nodiscard]] double real_power(double x, double exponent);

/// Applies the chosen transformations in their order to each valid cell, each result stored in single precision
/// before the next reads it. A cell that becomes missing (the logarithm of what is not positive) stays so. Reverse
/// reflects within the range of the untransformed stack.
void transform_cells(tsmat3& m, const CellTransformations& options);

}  // namespace kovalt

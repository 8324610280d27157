#pragma once

#include "numeric/linear/products.h"

namespace kovalt {

/// A matrix as the algebraic measures read it: its leading square, with 0 for every missing cell.
[[nodiscard]] inline tsmat tie_weights(tsmat m) {
    const int n = std::min(m.nr(), m.nc());
    m.reallocsize(n, n);
    return missing_as_zero(std::move(m));
}

}  // namespace kovalt

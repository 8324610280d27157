#pragma once

#include "core/matrix.h"

namespace kovalt {

/// X' diag(weights) X, summed in double precision. O(nr nc^2).
tsmat weighted_cross_products(const tsmat& x, const tevec& weights);

}  // namespace kovalt

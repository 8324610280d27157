#pragma once

#include "core/matrix.h"

namespace kovalt {

/// What the output of one pass over the two-step paths i -> j -> k (i, j, k distinct) holds.
enum class TransitiveMethod {
    union_of,  ///< the input, with 1 in each cell (i, k) that closes a path
    outcome,   ///< 1 in each cell that closes a path, 0 elsewhere
    changed,   ///< 1 in each cell that closes a path where there was no tie, 0 elsewhere
};

/// One pass, over the first n rows and columns, n the smaller of the two. A tie is a value above 0. Cells (i, i) are
/// never set. Cost: for each tie, a row of n bits.
[[nodiscard]] timat transitivize(const timat& x, TransitiveMethod method);

}  // namespace kovalt

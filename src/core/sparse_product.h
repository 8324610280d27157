#pragma once

#include "core/matrix.h"

namespace kovalt {

/// a x b, summed in single precision, with the row labels of a and the column labels of b. A missing cell is the
/// number 1E38, and the zeros of a cost nothing. A zero of b adds nothing, also to an infinite cell of a. Throws the
/// Refusal "ERROR: Matrices not conformable.".
[[nodiscard]] tsmat SparseMatrixProduct(const tsmat& a, const tsmat& b);

/// The cells of a become those of SparseMatrixProduct(a, b).
void SparseMultiplyInPlace(tsmat& a, const tsmat& b);

}  // namespace kovalt

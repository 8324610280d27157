#pragma once

#include "core/matrix.h"

namespace kovalt {

// A missing cell reads as 0 here. Only a square matrix has a diagonal to exclude. A divisor within 1E-7 of 0 is none.

/// Each row over its largest cell, or over its sum. A row without a divisor, and an excluded diagonal, come out as 0.
[[nodiscard]] tsmat RowMaxScale(const tsmat& m, Diagonal diagonal);
[[nodiscard]] tsmat RowSumScale(const tsmat& m, Diagonal diagonal);

/// Divides by the largest cell, if that is positive.
void MatrixMaxScale(tsmat& m, Diagonal diagonal);

/// Both cells of every pair of a square matrix become their sum. The diagonal stays.
void SumSymmetrize(tsmat& m);

}  // namespace kovalt

#pragma once

#include "numeric/linear/general_eigen.h"

namespace kovalt {

/// The values and right vectors of RMatrixEVD, arranged as NonsymmetricEigenvalues lists the values. So a complex pair
/// begins with its negative imaginary part, and its two columns hold the real and the imaginary part of that member's
/// vector. Nothing if either iteration does not converge. O(n^3).
[[nodiscard]] std::optional<GeneralEigen> right_eigenvectors(const tsmat& a);

}  // namespace kovalt

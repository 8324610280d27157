#pragma once

#include "core/matrix.h"
#include "numeric/linear/no_convergence.h"

namespace kovalt {

struct ComplexValues {
    tevec real;
    tevec imaginary;
};

/// The eigenvalues of a square matrix of float or double cells, unsorted; of a complex pair, the one with the negative
/// imaginary part comes first. Balancing ("Balancing a matrix for calculation of eigenvalues and eigenvectors",
/// Numerische Mathematik 13, 1969), elimination to Hessenberg form and the double-shift QR iteration ("The QR
/// transformation", The Computer Journal 4, 1961). Throws NoConvergence. O(n^3).
template <class T>
ComplexValues NonsymmetricEigenvalues(DenseMatrix<T> m);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"
#include "numeric/linear/no_convergence.h"

namespace kovalt {

struct ComplexValues {
    tevec real;
    tevec imaginary;
};

/// The eigenvalues of a square matrix of float or double cells, unsorted; of a complex pair, the one with the negative
/// imaginary part comes first. Balancing (Parlett and Reinsch 1969), elimination to Hessenberg form and the
/// double-shift QR iteration (Francis 1961). Throws NoConvergence. O(n^3).
template <class T>
ComplexValues NonsymmetricEigenvalues(DenseMatrix<T> m);

}  // namespace kovalt

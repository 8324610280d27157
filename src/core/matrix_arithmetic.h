#pragma once

#include "core/matrix.h"

namespace kovalt {

/// Throws Error unless a x b exists.
void check_conformable(const tmat& a, const tmat& b);

/// a x b, summed in double precision and without labels. Terms with a missing factor are left out, and a cell
/// without any term is missing. The excluded diagonal of a square result is 0.
template <class T>
[[nodiscard]] DenseMatrix<T> product(const DenseMatrix<T>& a, const DenseMatrix<T>& b,
                                     Diagonal diagonal = Diagonal::included);

/// a x b, in which a missing cell is the number 1E38. O(b.nc()) for each cell of a that is not 0.
/// Throws Error "Not conformable".
template <std::floating_point T>
[[nodiscard]] DenseMatrix<T> MatrixProduct(const DenseMatrix<T>& a, const DenseMatrix<T>& b);

/// The products of corresponding cells, missing where either is. Throws Error if the shapes differ.
template <class T>
[[nodiscard]] DenseMatrix<T> emult(const DenseMatrix<T>& a, const DenseMatrix<T>& b);
/// The same products in the cells of `a`.
template <class T>
void emult_into(DenseMatrix<T>& a, const DenseMatrix<T>& b);

/// Adds the cells of another matrix, missing ones like any other number.
template <std::floating_point T>
void add(DenseMatrix<T>& m, const tmat& other);

/// Divides each row by its total, unless that is 0. Missing cells stay. So does the excluded diagonal of a square
/// matrix, though it counts in the total.
template <std::floating_point T>
void normrows(DenseMatrix<T>& m, Diagonal diagonal = Diagonal::included);
template <std::floating_point T>
void normcols(DenseMatrix<T>& m, Diagonal diagonal = Diagonal::included);

}  // namespace kovalt

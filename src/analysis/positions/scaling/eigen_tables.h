#pragma once

#include <string>

#include "core/matrix3.h"
#include "numeric/linear/general_eigen.h"

namespace kovalt {

// The eigenvalues and eigenvectors of a square matrix as datasets of real and imaginary parts.

struct EigenTables {
    /// n x 1, with the matrices "Real" and "Imaginary" if any value is complex, else the real parts alone.
    tsmat3 values;
    /// n x n, by columns, in the same order and shape.
    tsmat3 right, left;
    bool complex = false;
};

/// Each eigenvalue has its own row and eigenvector column: the conjugate of a complex pair follows its first member,
/// with the same real parts and the imaginary parts negated.
[[nodiscard]] EigenTables eigen_tables(const GeneralEigen& eigen);

/// Divides each column by its Euclidean norm over the present cells, and turns it round when more than half its rows
/// are negative, so that the larger part of a vector points the positive way.
void normalize_columns(tsmat& m);

struct NonsymmetricDecomposition {
    bool converged = false;
    EigenTables tables;
};

/// The eigenvalues and the vectors asked for of a square matrix, missing cells as 0, in tables whose vectors carry
/// the matrix's row labels (right) and column labels (left). Without convergence the tables hold zeros. With
/// `unit_length`, real vectors go through normalize_columns; complex ones stay as they are.
[[nodiscard]] NonsymmetricDecomposition decompose_nonsymmetric(const tsmat& m, VectorsNeeded needed, bool unit_length);

/// The largest |A v - lambda v| over the eigenvalues and right eigenvectors, complex pairs included.
[[nodiscard]] double largest_residual(const tdmat& a, const GeneralEigen& eigen);

}  // namespace kovalt

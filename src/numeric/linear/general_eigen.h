#pragma once

#include <optional>

#include "numeric/linear/nonsymmetric_eigenvalues.h"

namespace kovalt {

// Eigenproblems in double precision, by ALGLIB. Each gives nothing if the iteration does not converge. O(n^3).

enum class VectorsNeeded { none, right, left, both };

struct GeneralEigen {
    /// Unsorted. The members of a complex pair are neighbours, the one with the positive imaginary part first.
    ComplexValues values;
    /// Column k belongs to value k and has unit length. The two columns of a complex pair hold the real and the
    /// imaginary part of its first member's vector, and have unit length together.
    tdmat right, left;
};

/// Of any square matrix.
[[nodiscard]] std::optional<GeneralEigen> RMatrixEVD(const tdmat& a, VectorsNeeded needed);

/// The eigenvalues of a symmetric matrix, ascending, in a small part of that time.
[[nodiscard]] std::optional<tdvec> symmetric_eigenvalues(const tdmat& a);

}  // namespace kovalt

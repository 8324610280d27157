#pragma once

#include "core/matrix.h"
#include "numeric/linear/no_convergence.h"

namespace kovalt {

struct SymmetricEigen {
    /// In descending order, the negative ones last.
    tevec values;
    /// Column k has unit length and belongs to value k. The labels are those of the decomposed matrix.
    tsmat vectors;

    /// The number of values above 1E-7.
    int positive_count() const;
    /// The number of values of either sign whose magnitude is at least 1E-4.
    int rank() const;
};

/// `leading`: the vector of the largest value alone, as the only column; it costs little more than none.
enum class Eigenvectors { wanted, leading, not_wanted };

/// Decomposes the symmetric matrix that has the lower triangle of m's leading square: reduction by reflections, then
/// QL with implicit shifts (Handbook for Automatic Computation, volume II, 1971).
/// Throws NoConvergence. O(n^3), about a sixth of the time without vectors.
SymmetricEigen SymmetricEigenDecompose(tsmat m, Eigenvectors vectors = Eigenvectors::wanted);

}  // namespace kovalt

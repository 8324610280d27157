#pragma once

#include "core/matrix.h"
#include "numeric/linear/no_convergence.h"
#include "numeric/linear/progress_lines.h"

namespace kovalt {

/// A = U diag(w) V'.
struct Svd {
    /// nr x nc, with the labels of A.
    tsmat u;
    /// nc x nc.
    tsmat v;
    /// Values below 1E-7 times the largest are 0; that cut-off is kept within 1E-7..0.1, of the matrix brought below 2
    /// where its cells reach 2^32, whose squares would leave the single range.
    tevec w;
    /// The number of values that are not 0.
    int rank = 0;
};

/// The singular values, unsorted, of a matrix of any shape ("Singular value decomposition and least squares
/// solutions", Numerische Mathematik 14, 1970).
/// Throws NoConvergence. O((nr + nc) nc^2).
Svd SingularValueDecompose(tsmat a, const ProgressLines& memo = no_progress_lines);

}  // namespace kovalt

#pragma once

#include "base/random.h"
#include "core/matrix.h"
#include "numeric/linear/no_convergence.h"

namespace kovalt {

// The math pack: dense algebra in double precision, without cut-offs, done by libraries that only .cpp files include.
// Its matrices and vectors are ordinary ones, indexed from 1: `converted<double>(dataset)` makes one, and they are
// stored and saved like any other. Results have no labels.

using TMtx = tdmat;
using TVec = tdvec;

/// A B, blocked for large dense factors. Throws Error if they do not fit.
TMtx Mul(const TMtx& a, const TMtx& b);

/// The same for matrices of singles, summed in double precision and rounded to singles once. Throws Error if they do
/// not fit.
tsmat single_product(const tsmat& a, const tsmat& b);

/// Throws Error if the matrix is not square, or singular in double precision.
TMtx Inv(const TMtx& a);

/// A = U diag(s) V', with as many factors as the shorter side of A is long, in descending order.
struct MtxSvd {
    TMtx u;
    TVec s;
    TMtx v;
};

/// Throws NoConvergence.
MtxSvd SVD(const TMtx& a);

/// A random permutation by the inside-out shuffle on the second subtractive generator. A negative seed restarts the
/// generator and a positive one continues it; 0 draws a seed from the system generator given.
TVec PermuteVec(const TVec& values, int seed, SystemGenerator& generator = system_generator);

}  // namespace kovalt

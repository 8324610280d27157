#pragma once

#include <functional>

#include "core/matrix.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

// Iterations from a vector of ones, which end when no coordinate moves by more than 0.0001. Where the product
// vanishes (a length of at most 1E-7), the value is 0 and the vector is that product. O(cells) for each iteration.

/// Whether reaching the limit shows the warning "No convergence in iterative SVD.".
enum class AtLimit { stay_silent, warn };

struct PrincipalEigenvector {
    /// Of unit length.
    tevec vector;
    /// The magnitude of the eigenvalue.
    double lambda = 0;
    int iterations = 0;
    bool reached_limit = false;
};

/// The loop under them all: `product(x)` is the next vector before it is scaled to unit length. For a principal vector
/// of anything that maps n values to n values.
PrincipalEigenvector PowerIteration(int n, int limit, const std::function<tevec(const tevec&)>& product,
                                    AtLimit at_limit = AtLimit::stay_silent);

/// The right eigenvector of a square matrix's dominant eigenvalue. On a bipartite network it swings until the limit.
PrincipalEigenvector PowerEigenvector(const tsmat& a, int limit, AtLimit at_limit = AtLimit::stay_silent);
/// The same, with the same steps, at the cost of the stored cells for each iteration.
PrincipalEigenvector PowerEigenvector(const SparseRows& a, int limit, AtLimit at_limit = AtLimit::stay_silent);

struct SingularTriplet {
    /// Of unit length, for the rows and for the columns.
    tsvec u, v;
    float value = 0;
    int iterations = 0;
    bool reached_limit = false;
};

/// The largest singular value with its vectors.
SingularTriplet IterativeSvd(const tsmat& a, int limit, AtLimit at_limit = AtLimit::stay_silent);

}  // namespace kovalt

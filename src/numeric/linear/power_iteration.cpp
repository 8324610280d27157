/*
 * Finds the dominant eigenvector or the largest singular triplet by repeated multiplication, with
 * one loop, `iterate`, that takes the step as a closure. A step passes its product to `advance`,
 * which makes it the next unit vector and tells whether it moved. Full and sparse matrices reach
 * the eigenvector loop as a product function, so they share its stopping rule.
 */
#include "numeric/linear/power_iteration.h"

#include "core/transpose.h"
#include "core/vector_edits.h"
#include "numeric/linear/products.h"
#include "numeric/linear/row_operations.h"
#include "platform/progress.h"
#include "platform/user.h"

namespace kovalt {
namespace {

struct Step {
    double length;
    bool moved;
};

/// Replaces x by the direction of the product.
template <class T>
Step advance(tvec<T>& x, const tevec& product) {
    const double length = euclidean_length(product);
    const tvec<T> before = std::exchange(x, to_vector<T>(product));
    // Written as a negation so that a length that is not a number also ends the iteration; x
    // already holds the unscaled product here.
    if (!(length > 1e-7)) return {0, false};
    divide_by(x, length);
    return {length, !agree_within(x, before, tolerance)};
}

/// Repeats a step, at least once, while it moves something.
void iterate(auto& result, int limit, AtLimit at_limit, auto step) {
    do {
        checkpoint();
        // Counted before the step, so the step that reaches the limit still runs, and a limit of 0
        // allows one.
        result.reached_limit = ++result.iterations >= limit;
    } while (step() && !result.reached_limit);
    if (result.reached_limit && at_limit == AtLimit::warn) show_warning("No convergence in iterative SVD.");
}

template <class Matrix>
PrincipalEigenvector power_eigenvector(const Matrix& a, int n, int limit, AtLimit at_limit) {
    return PowerIteration(
        n, limit, [&](const tevec& x) { return MatrixVectorProduct(a, x); }, at_limit);
}

}  // namespace

PrincipalEigenvector PowerIteration(int n, int limit, const std::function<tevec(const tevec&)>& product,
                                    AtLimit at_limit) {
    PrincipalEigenvector result{tevec(n, 1)};
    // For twice the identity of order 4, the ones give a product of length 4 and cells of 0.5; the
    // next product has length 2 and moves nothing, so lambda is 2 after two steps.
    iterate(result, limit, at_limit, [&] {
        const Step step = advance(result.vector, product(result.vector));
        result.lambda = step.length;
        return step.moved;
    });
    return result;
}

PrincipalEigenvector PowerEigenvector(const tsmat& a, int limit, AtLimit at_limit) {
    check_square(a);
    return power_eigenvector(a, a.nr(), limit, at_limit);
}

PrincipalEigenvector PowerEigenvector(const SparseRows& a, int limit, AtLimit at_limit) {
    return power_eigenvector(a, a.n(), limit, at_limit);
}

SingularTriplet IterativeSvd(const tsmat& a, int limit, AtLimit at_limit) {
    SingularTriplet result{tsvec(a.nr(), 1), tsvec(a.nc(), 1)};
    iterate(result, limit, at_limit, [&] {
        const Step right = advance(result.v, VectorMatrixProduct(to_vector<double>(result.u), a));
        // Needs the v just updated: for a unit v, the length of A v estimates the singular value.
        const Step left = advance(result.u, MatrixVectorProduct(a, to_vector<double>(result.v)));
        result.value = static_cast<float>(left.length);
        return right.moved || left.moved;
    });
    return result;
}

}  // namespace kovalt

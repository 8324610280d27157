/*
 * Finds the rotation that carries one configuration closest to another. The cross-product x'
 * target is decomposed as U W V', the transformation is U V', and the fit compares the squared
 * errors before and after it.
 */
#include "numeric/scaling/procrustes.h"

#include <numeric>

#include "core/matrix_arithmetic.h"
#include "core/transpose.h"
#include "numeric/linear/svd.h"

namespace kovalt {
namespace {

double squared_error(const tsmat& a, const tsmat& b) {
    const auto squared_difference = [](double x, double y) { return (x - y) * (x - y); };
    return std::inner_product(a.cells().begin(), a.cells().end(), b.cells().begin(), 0.0, std::plus(),
                              squared_difference);
}

}  // namespace

ProcrustesFit ProcrustesTransform(const tsmat& target, const tsmat& x) {
    if (x.nc() != target.nc()) throw Error("Not conformable");
    Svd factors = SingularValueDecompose(MatrixProduct(transposeof(x), target));
    transpose(factors.v);
    for (int k = 1; k <= factors.w.n(); ++k) {
        // Row k of the transposed V belongs to value k. Zeroing it removes that term from U V',
        // since a zero value leaves its direction undetermined.
        if (factors.w[k] == 0) std::ranges::fill(factors.v.row(k), 0.0f);
    }
    ProcrustesFit fit{.transformation = MatrixProduct(factors.u, factors.v)};
    fit.fitted = MatrixProduct(x, fit.transformation);
    if (const double before = squared_error(x, target); before > 0)
        fit.pre = 1 - squared_error(fit.fitted, target) / before;
    return fit;
}

}  // namespace kovalt

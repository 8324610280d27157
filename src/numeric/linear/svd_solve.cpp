/*
 * Projects a right-hand side on the columns of U, divides by w and maps the result back through V.
 * Solving and regression share that path; the pseudo-inverse sums the same factors row by row.
 */
#include "numeric/linear/svd_solve.h"

#include "core/transpose.h"
#include "numeric/linear/products.h"
#include "numeric/linear/row_operations.h"
#include "platform/progress.h"

namespace kovalt {

tevec SvdBackSubstitute(const Svd& a, const tevec& b) {
    tevec coordinates = VectorMatrixProduct(b, a.u);
    // A value of 0 or 1E-5 gives coordinate 0, so nothing is divided by zero or blown up.
    for (int k = 1; k <= coordinates.n(); ++k) coordinates[k] = a.w[k] > solution_cut_off ? coordinates[k] / a.w[k] : 0;
    return MatrixVectorProduct(a.v, coordinates);
}

tevec SvdSolve(tsmat a, const tevec& b) { return SvdBackSubstitute(SingularValueDecompose(std::move(a)), b); }

tevec RegressionCoefficientsSvd(const tevec& y, const tsmat& x) {
    // The values here are squares of those of x, so a cut-off of 1E-4 drops directions where x
    // itself has up to 1E-2.
    return SvdSolve(ColumnCrossProducts(x), VectorMatrixProduct(y, x));
}

tsmat PseudoInverseFromSvd(const Svd& a, double cut_off, const ProgressLines& memo) {
    const tsmat left_vectors = transposeof(a.u);
    tsmat inverse(a.u.nc(), a.u.nr());
    for (int i = 1; i <= inverse.nr(); ++i) {
        checkpoint();
        if (i % 100 == 0) memo(std::to_string(i));
        // Summed in double; cells are rounded to float once, at the copy.
        std::vector<double> sums(inverse.nc());
        for (int k = 1; k <= a.w.n(); ++k) {
            if (a.w[k] > cut_off) add_multiple(sums, a.v(i, k) / a.w[k], left_vectors.row(k));
        }
        std::ranges::copy(sums, inverse.row(i).begin());
    }
    return inverse;
}

tsmat PseudoInverse(tsmat a, const ProgressLines& memo) {
    memo("Starting singular value decomposition.");
    const Svd factors = SingularValueDecompose(std::move(a), memo);
    tsmat inverse = PseudoInverseFromSvd(factors, pseudo_inverse_cut_off, memo);
    // The argument was moved from, so its labels are taken from U.
    inverse.rdvn = factors.u.cdvn;
    inverse.cdvn = factors.u.rdvn;
    return inverse;
}

}  // namespace kovalt

#include "numeric/linear/general_eigen.h"

#include "core/transpose.h"
#include "numeric/linear/alglib_arrays.h"
#include "numeric/linear/row_operations.h"

namespace kovalt {
namespace {

tdmat unit_vectors(const alglib::real_2d_array& columns, const tevec& imaginary) {
    tdmat vectors = transposeof(from_alglib(columns));
    const std::size_t n = vectors.nc();
    for (int k = 1; k <= vectors.nr();) {
        const int parts = imaginary[k] > 0 ? 2 : 1;
        const std::span vector = vectors.cells().subspan((k - 1) * n, parts * n);
        divide_by(vector, euclidean_length(vector));
        k += parts;
    }
    return transposeof(vectors);
}

}  // namespace

std::optional<GeneralEigen> RMatrixEVD(const tdmat& a, VectorsNeeded needed) {
    check_square(a);
    if (!a.hasval()) return GeneralEigen();
    alglib::real_1d_array real, imaginary;
    alglib::real_2d_array left, right;
    if (!all_finite(a) ||
        !alglib::rmatrixevd(to_alglib(a), a.nr(), static_cast<int>(needed), real, imaginary, left, right))
        return std::nullopt;
    GeneralEigen result{{from_alglib(real), from_alglib(imaginary)}};
    result.right = unit_vectors(right, result.values.imaginary);
    result.left = unit_vectors(left, result.values.imaginary);
    return result;
}

std::optional<tdvec> symmetric_eigenvalues(const tdmat& a) {
    check_square(a);
    if (!a.hasval()) return tdvec();
    constexpr int no_vectors = 0;
    alglib::real_1d_array values;
    alglib::real_2d_array vectors;
    if (!all_finite(a) || !alglib::smatrixevd(to_alglib(a), a.nr(), no_vectors, /*isupper=*/false, values, vectors))
        return std::nullopt;
    return from_alglib(values);
}

}  // namespace kovalt

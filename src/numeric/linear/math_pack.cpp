#include "numeric/linear/math_pack.h"

#include <cstring>
#include <limits>
#include <span>
#include <string>

#include <Eigen/LU>

#include "core/matrix_arithmetic.h"
#include "core/transpose.h"
#include "numeric/linear/alglib_arrays.h"
#include "numeric/linear/eigen_views.h"
#include "numeric/random/generators.h"
#include "platform/apart.h"
#include "platform/error.h"
#include "platform/large_pages.h"

namespace kovalt {
namespace {

/// Not yet written to, in large pages as the suite's own matrices are, which saves most of the cost of first touching
/// so many cells.
template <class Matrix>
Matrix fresh(int nr, int nc) {
    Matrix m(nr, nc);
    prefer_large_pages(m.data(), sizeof(double) * m.size());
    return m;
}

}  // namespace

TMtx Mul(const TMtx& a, const TMtx& b) {
    check_conformable(a, b);
    return from_eigen(eigen_view(a) * eigen_view(b));
}

tsmat single_product(const tsmat& a, const tsmat& b) {
    check_conformable(a, b);
    using Singles = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    const auto view = [](const tsmat& m) { return Eigen::Map<const Singles>(m.cells().data(), m.nr(), m.nc()); };
    RowMajorMatrix x = fresh<RowMajorMatrix>(a.nr(), a.nc()), y = fresh<RowMajorMatrix>(b.nr(), b.nc());
    RowMajorMatrix z = fresh<RowMajorMatrix>(a.nr(), b.nc());
    x = view(a).cast<double>();
    y = view(b).cast<double>();
    z.noalias() = x * y;
    tsmat product(a.nr(), b.nc());
    Eigen::Map<Singles>(product.cells().data(), product.nr(), product.nc()) = z.cast<float>();
    return product;
}

namespace {

TMtx inverted(const TMtx& a) {
    // With rows of equal size, the condition does not depend on the units in which they were measured.
    const Eigen::VectorXd scales = eigen_view(a).cwiseAbs().rowwise().maxCoeff().cwiseInverse();
    Eigen::MatrixXd scaled = fresh<Eigen::MatrixXd>(a.nr(), a.nc());
    scaled = scales.asDiagonal() * eigen_view(a);
    const Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>> factors(scaled);
    Eigen::MatrixXd inverse = fresh<Eigen::MatrixXd>(a.nr(), a.nc());
    inverse = factors.inverse();
    if (!inverse.allFinite() || !(factors.rcond() > std::numeric_limits<double>::epsilon()))
        throw Error("Matrix is singular and cannot be inverted.");
    return from_eigen(inverse * scales.asDiagonal());
}

/// From this order on, an inverse takes long enough (half a second at order 1,500, growing with the cube of the order)
/// that STOP must end it, and so it is taken in a process of its own; below it, the process would cost more than the
/// inverse gains from it.
constexpr int order_worth_a_process = 1500;

}  // namespace

TMtx Inv(const TMtx& a) {
    check_square(a);
    if (!a.hasval()) return {};
    if (a.nr() < order_worth_a_process) return inverted(a);
    const std::string bytes = computed_apart([&] {
        const TMtx inverse = inverted(a);
        const std::span<const double> cells = inverse.cells();
        return std::string(reinterpret_cast<const char*>(cells.data()), cells.size_bytes());
    });
    TMtx inverse(a.nr(), a.nc());
    if (bytes.size() != inverse.cells().size_bytes()) throw Error("The inverse came back incomplete.");
    std::memcpy(inverse.cells().data(), bytes.data(), bytes.size());
    return inverse;
}

// By ALGLIB: Eigen's JacobiSVD takes minutes for a network of a thousand nodes.
MtxSvd SVD(const TMtx& a) {
    if (!a.hasval()) return {TMtx(a.nr(), 0), {}, TMtx(a.nc(), 0)};
    constexpr int thin = 1, ample_memory = 2;
    alglib::real_1d_array s;
    alglib::real_2d_array u, v_transposed;
    if (!all_finite(a) ||
        !alglib::rmatrixsvd(to_alglib(a), a.nr(), a.nc(), thin, thin, ample_memory, s, u, v_transposed))
        throw NoConvergence("The singular value decomposition did not converge.");
    MtxSvd factors{from_alglib(u), from_alglib(s), transposeof(from_alglib(v_transposed))};
    factors.s.reallocsize(a.calcn());
    return factors;
}

TVec PermuteVec(const TVec& values, int seed, SystemGenerator& generator) {
    Seed stream(seed != 0 ? seed : -generator.below(32767));
    TVec shuffled(values.n());
    for (int k = 1; k <= values.n(); ++k) {
        const int place = RandomIntInRange(stream, 0, k - 1) + 1;
        shuffled[k] = shuffled[place];
        shuffled[place] = values[k];
    }
    return shuffled;
}

}  // namespace kovalt

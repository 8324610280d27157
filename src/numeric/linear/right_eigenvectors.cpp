#include "numeric/linear/right_eigenvectors.h"

#include "core/rearrange.h"

namespace kovalt {
namespace {

/// Lets the members of each complex pair change places.
void conjugate(GeneralEigen& eigen) {
    tevec& imaginary = eigen.values.imaginary;
    for (int k = 1; k <= imaginary.n(); ++k) {
        if (imaginary[k] < 0) {
            for (int i = 1; i <= eigen.right.nr(); ++i) eigen.right(i, k) = 0 - eigen.right(i, k);
        }
        imaginary[k] = 0 - imaginary[k];
    }
}

/// The order that takes each value to the place of the nearest one in another list of them, which differs by
/// rounding. A pair stays together.
tivec order_like(const ComplexValues& values, const ComplexValues& model) {
    tivec order = one2n(values.real.n());
    tivec place(order.n());
    std::vector<int> vacant(order.begin(), order.end());
    for (const int k : order) {
        const auto nearest = std::ranges::min_element(vacant, {}, [&](int j) {
            return std::hypot(values.real[k] - model.real[j], values.imaginary[k] - model.imaginary[j]);
        });
        place[k] = values.imaginary[k] > 0 ? place[k - 1] : *nearest;
        vacant.erase(nearest);
    }
    std::ranges::stable_sort(order, {}, [&](int k) { return place[k]; });
    return order;
}

}  // namespace

std::optional<GeneralEigen> right_eigenvectors(const tsmat& a) try {
    std::optional<GeneralEigen> eigen = RMatrixEVD(converted<double>(a), VectorsNeeded::right);
    if (!eigen) return std::nullopt;
    conjugate(*eigen);
    const tivec order = order_like(eigen->values, NonsymmetricEigenvalues(a));
    eigen->values = {copydsl(eigen->values.real, order), copydsl(eigen->values.imaginary, order)};
    reordercols(eigen->right, order);
    return eigen;
} catch (const NoConvergence&) {
    return std::nullopt;
}

}  // namespace kovalt

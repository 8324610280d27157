#include "numeric/linear/symmetric_eigen.h"

#include <algorithm>

#include "core/rearrange.h"
#include "core/transpose.h"
#include "numeric/linear/orthogonal_maps.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

struct Tridiagonal {
    tevec diagonal;
    /// beside[i] couples i and i + 1; the last one is 0.
    tevec beside;
};

/// A u, for the symmetric matrix A whose lower triangle leads a.
std::vector<double> symmetric_product(const tsmat& a, std::span<const float> u) {
    std::vector<double> product(u.size());
    for (int j = 1; j <= std::ssize(u); ++j) {
        product[j - 1] = dot(row_part(a, j, {1, j}), u);
        add_multiple(product, u[j - 1], row_part(a, j, {1, j - 1}));
    }
    return product;
}

/// A := H A H for the reflection H with normal u, as the update A - u q' - q u' of the lower triangle.
void reflect_both_sides(tsmat& a, std::span<const float> u, double half_square) {
    std::vector<double> q = symmetric_product(a, u);
    divide_by(q, half_square);
    add_multiple(q, -dot(q, u) / (2 * half_square), u);
    for (int j = 1; j <= std::ssize(u); ++j) {
        const std::span row = a.row(j);
        const double u_j = u[j - 1], q_j = q[j - 1];
        for (int k = 0; k < j; ++k) row[k] = static_cast<float>(row[k] - (u_j * q[k] + q_j * u[k]));
    }
}

struct Reduction {
    Tridiagonal form;
    /// The reflection that cleared row i. Its normal is left in that row.
    tvec<Reflection> reflections;
};

Reduction tridiagonalize(tsmat& a) {
    const int n = a.nr();
    Reduction reduction{{tevec(n), tevec(n)}, tvec<Reflection>(n)};
    for (int i = n; i >= 3; --i) {
        checkpoint();
        const std::span normal = row_part(a, i, {1, i - 1});
        const Reflection reflection = reflect_onto_axis(normal, normal.size() - 1);
        if (!reflection.exists()) continue;
        reflect_both_sides(a, normal, reflection.half_square);
        reduction.form.beside[i - 1] = reflection.image;
        reduction.reflections[i] = reflection;
    }
    if (n >= 2) reduction.form.beside[1] = a(2, 1);
    for (int i = 1; i <= n; ++i) reduction.form.diagonal[i] = a(i, i);
    return reduction;
}

/// Replaces the normals that tridiagonalize left in a by the product of their reflections.
void expand_reflections(tsmat& a, const tvec<Reflection>& reflections) {
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        const Stretch block{1, i - 1};
        if (reflections[i].exists()) {
            const std::span normal = row_part(a, i, block);
            std::vector<float> direction(normal.begin(), normal.end());
            divide_by(direction, -reflections[i].half_square);
            add_outer_product(a, block, block, direction, combine_rows(a, block, block, normal));
        }
        for (int j = 1; j < i; ++j) a(i, j) = a(j, i) = 0;
        a(i, i) = 1;
    }
}

/// The end of the block that starts at `first` and is coupled to nothing after it.
int end_of_block(const Tridiagonal& t, int first) {
    int last = first;
    while (last < t.diagonal.n() &&
           !negligible_beside(t.beside[last], std::abs(t.diagonal[last]) + std::abs(t.diagonal[last + 1])))
        ++last;
    return last;
}

/// The block's last diagonal cell less Wilkinson's shift, which comes from its first two rows.
double shifted_end(const Tridiagonal& t, Stretch block) {
    const double start = t.diagonal[block.first], coupling = t.beside[block.first];
    const double gap = (t.diagonal[block.first + 1] - start) / (2 * coupling);
    return t.diagonal[block.last] - start + coupling / (gap + TransferSign(std::sqrt(gap * gap + 1), gap));
}

struct Annihilation {
    Rotation rotation;
    /// The rotation maps (pivot, bulge) to (length, 0). The length has the sign of the larger of the two.
    double length;
};

Annihilation annihilate(double pivot, double bulge) {
    const bool bulge_leads = std::abs(bulge) >= std::abs(pivot);
    const double ratio = bulge_leads ? pivot / bulge : bulge / pivot;
    const double secant = std::sqrt(ratio * ratio + 1);
    const double major = 1 / secant, minor = ratio * major;
    if (bulge_leads) return {{minor, major}, bulge * secant};
    return {{major, minor}, pivot * secant};
}

/// One implicit QL step, which chases a bulge up the block. The eigenvectors are the rows of `vectors`.
void sweep(Tridiagonal& t, Stretch block, tsmat& vectors) {
    double pivot = shifted_end(t, block);
    double transfer = 0;  // what the last rotation moved from one diagonal cell to the next
    Rotation previous{1, 1};
    for (int i = block.last - 1; i >= block.first; --i) {
        const double coupling = previous.cosine * t.beside[i];
        const auto [rotation, length] = annihilate(pivot, previous.sine * t.beside[i]);
        const double lower = t.diagonal[i + 1] - transfer;
        const double spread = (t.diagonal[i] - lower) * rotation.sine + 2 * rotation.cosine * coupling;
        transfer = rotation.sine * spread;
        t.beside[i + 1] = length;
        t.diagonal[i + 1] = lower + transfer;
        pivot = rotation.cosine * spread - coupling;
        rotation.apply_to_rows(vectors, i + 1, i);
        previous = rotation;
    }
    t.diagonal[block.first] -= transfer;
    t.beside[block.first] = pivot;
    t.beside[block.last] = 0;
}

void diagonalize(Tridiagonal& t, tsmat& vectors) {
    for (int first = 1; first <= t.diagonal.n(); ++first) {
        checkpoint();
        for (int sweeps = 0;; ++sweeps) {
            if (sweeps > sweep_limit(t.diagonal.n()) || !std::isfinite(t.diagonal[first]))
                throw NoConvergence("The eigenvalue decomposition did not converge.");
            const int last = end_of_block(t, first);
            if (last == first) break;
            sweep(t, {first, last}, vectors);
        }
    }
}

}  // namespace

int SymmetricEigen::positive_count() const {
    return static_cast<int>(std::ranges::count_if(values, [](double x) { return x > 1e-7; }));
}

int SymmetricEigen::rank() const {
    return static_cast<int>(std::ranges::count_if(values, [](double x) { return NotNearlyEqual(x, 0); }));
}

SymmetricEigen SymmetricEigenDecompose(tsmat m, Eigenvectors vectors) {
    const int n = std::min(m.nr(), m.nc());
    m.reallocsize(n, n);
    auto [form, reflections] = tridiagonalize(m);
    if (vectors == Eigenvectors::wanted) {
        expand_reflections(m, reflections);
    } else {
        m = tsmat(0, n);  // vectors without coordinates cost nothing to rotate
    }
    transpose(m);
    diagonalize(form, m);
    transpose(m);
    tivec order = one2n(n);
    sort(form.diagonal, Order::descending, order);
    reordercols(m, order);
    return {std::move(form.diagonal), std::move(m)};
}

}  // namespace kovalt

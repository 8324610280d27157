#include "numeric/linear/symmetric_eigen.h"

#include <algorithm>
#include <array>
#include <ranges>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::size_t rows_at_once = 4;

/// Rows first .. first + count - 1 (from 0, count at most rows_at_once) of A u, for the symmetric matrix A whose lower
/// triangle leads a: each row's cells up to the diagonal, which also add to the earlier elements. Called for the rows
/// in turn. Every sum adds its terms in column order, on which the last digits of the eigenvalues depend; several
/// rows at once keep the processor adding while each sum waits for its last term.
void add_rows_of_product(const tsmat& a, std::size_t first, std::size_t count, std::span<const float> u,
                         std::vector<double>& product) {
    std::array<std::span<const float>, rows_at_once> rows;
    std::array<double, rows_at_once> sums{}, u_row{};
    for (std::size_t r = 0; r < count; ++r) {
        rows[r] = a.row(static_cast<int>(first + r) + 1);
        u_row[r] = u[first + r];
    }
    if (count == rows_at_once) {
        // Spelt out, so that the sums stay in registers.
        const float *row0 = rows[0].data(), *row1 = rows[1].data(), *row2 = rows[2].data(), *row3 = rows[3].data();
        double sum0 = 0, sum1 = 0, sum2 = 0, sum3 = 0;
        std::size_t k = 0;
#if defined(__SSE2__)
        // Two columns at a time: the sums of rows 0 and 1, and of rows 2 and 3, share a register each and still add
        // one term after another, and two elements of the product take their four terms in row order. The same
        // roundings as one cell at a time, in half the instructions.
        const auto pair = [](const float* cells) {
            return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells))));
        };
        const __m128d u0 = _mm_set1_pd(u_row[0]), u1 = _mm_set1_pd(u_row[1]), u2 = _mm_set1_pd(u_row[2]),
                      u3 = _mm_set1_pd(u_row[3]);
        __m128d sums01 = _mm_setzero_pd(), sums23 = _mm_setzero_pd();
        for (; k + 2 <= first; k += 2) {
            const __m128d a0 = pair(row0 + k), a1 = pair(row1 + k), a2 = pair(row2 + k), a3 = pair(row3 + k);
            const __m128d u_k = pair(u.data() + k);
            const __m128d early = _mm_unpacklo_pd(u_k, u_k), late = _mm_unpackhi_pd(u_k, u_k);
            sums01 = _mm_add_pd(sums01, _mm_mul_pd(_mm_unpacklo_pd(a0, a1), early));
            sums23 = _mm_add_pd(sums23, _mm_mul_pd(_mm_unpacklo_pd(a2, a3), early));
            sums01 = _mm_add_pd(sums01, _mm_mul_pd(_mm_unpackhi_pd(a0, a1), late));
            sums23 = _mm_add_pd(sums23, _mm_mul_pd(_mm_unpackhi_pd(a2, a3), late));
            __m128d elements = _mm_loadu_pd(product.data() + k);
            elements = _mm_add_pd(elements, _mm_mul_pd(u0, a0));
            elements = _mm_add_pd(elements, _mm_mul_pd(u1, a1));
            elements = _mm_add_pd(elements, _mm_mul_pd(u2, a2));
            elements = _mm_add_pd(elements, _mm_mul_pd(u3, a3));
            _mm_storeu_pd(product.data() + k, elements);
        }
        sum0 = _mm_cvtsd_f64(sums01);
        sum1 = _mm_cvtsd_f64(_mm_unpackhi_pd(sums01, sums01));
        sum2 = _mm_cvtsd_f64(sums23);
        sum3 = _mm_cvtsd_f64(_mm_unpackhi_pd(sums23, sums23));
#endif
        for (; k < first; ++k) {
            const double u_k = u[k], a0 = row0[k], a1 = row1[k], a2 = row2[k], a3 = row3[k];
            sum0 += a0 * u_k;
            sum1 += a1 * u_k;
            sum2 += a2 * u_k;
            sum3 += a3 * u_k;
            product[k] = (((product[k] + u_row[0] * a0) + u_row[1] * a1) + u_row[2] * a2) + u_row[3] * a3;
        }
        sums = {sum0, sum1, sum2, sum3};
    } else {
        for (std::size_t r = 0; r < count; ++r) {
            for (std::size_t k = 0; k < first; ++k) {
                sums[r] += static_cast<double>(rows[r][k]) * u[k];
                product[k] += u_row[r] * rows[r][k];
            }
        }
    }
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t j = first + r;
        for (std::size_t k = first; k < j; ++k) {
            sums[r] += static_cast<double>(rows[r][k]) * u[k];
            product[k] += u_row[r] * rows[r][k];
        }
        product[j] = sums[r] + static_cast<double>(rows[r][j]) * u_row[r];
    }
}

std::vector<double> symmetric_product(const tsmat& a, std::span<const float> u) {
    std::vector<double> product(u.size());
    for (std::size_t j = 0; j < u.size(); j += rows_at_once)
        add_rows_of_product(a, j, std::min(rows_at_once, u.size() - j), u, product);
    return product;
}

/// Row j of the lower triangle less u q' + q u', up to the diagonal.
void subtract_outer_products(std::span<float> row, std::size_t j, std::span<const float> u,
                             const std::vector<double>& q) {
    const double u_j = u[j], q_j = q[j];
    for (std::size_t k = 0; k <= j; ++k) row[k] = static_cast<float>(row[k] - (u_j * q[k] + q_j * u[k]));
}

struct Reduction {
    Tridiagonal form;
    /// The reflection that cleared row i. Its normal is left in that row.
    tvec<Reflection> reflections;
};

/// Row by row from the last, each reflection A := H A H as the update A - u q' - q u' of the lower triangle, where
/// q comes from A u. The next row's normal is made as soon as that row is updated, so that one pass over the
/// triangle both updates it and multiplies it by the next normal.
Reduction tridiagonalize(tsmat& a) {
    const int n = a.nr();
    Reduction reduction{{tevec(n), tevec(n)}, tvec<Reflection>(n)};
    // The reflection of the row whose turn is next, if it was made already, and the product of its normal.
    bool made = false;
    Reflection next;
    std::vector<double> product;
    for (int i = n; i >= 3; --i) {
        checkpoint();
        const std::span normal = row_part(a, i, {1, i - 1});
        const Reflection reflection = made ? next : reflect_onto_axis(normal, normal.size() - 1);
        const bool has_product = made;
        made = false;
        if (!reflection.exists()) continue;
        std::vector<double> q = has_product ? std::move(product) : symmetric_product(a, normal);
        divide_by(q, reflection.half_square);
        add_multiple(q, -dot(q, normal) / (2 * reflection.half_square), normal);

        const int last = i - 1;
        subtract_outer_products(a.row(last), last - 1, normal, q);
        std::span<float> next_normal;
        if (last >= 3) {
            next_normal = row_part(a, last, {1, last - 1});
            next = reflect_onto_axis(next_normal, next_normal.size() - 1);
            made = true;
            if (!next.exists()) next_normal = {};
        }
        product.assign(next_normal.size(), 0);
        const std::size_t rows = last - 1;
        for (std::size_t j = 0; j < rows; j += rows_at_once) {
            const std::size_t count = std::min(rows_at_once, rows - j);
            for (std::size_t r = j; r < j + count; ++r)
                subtract_outer_products(a.row(static_cast<int>(r) + 1), r, normal, q);
            if (!next_normal.empty()) add_rows_of_product(a, j, count, next_normal, product);
        }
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

/// The block's last diagonal cell less the shift, which comes from its first two rows.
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

/// One implicit QL step, which chases a bulge up the block. Each of its rotations goes to `rotate(rotation, a, b)`,
/// which turns rows a and b of the eigenvectors.
template <class Rotate>
void sweep(Tridiagonal& t, Stretch block, Rotate& rotate) {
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
        rotate(rotation, i + 1, i);
        previous = rotation;
    }
    t.diagonal[block.first] -= transfer;
    t.beside[block.first] = pivot;
    t.beside[block.last] = 0;
}

template <class Rotate>
void diagonalize(Tridiagonal& t, Rotate rotate) {
    for (int first = 1; first <= t.diagonal.n(); ++first) {
        checkpoint();
        for (int sweeps = 0;; ++sweeps) {
            if (sweeps > sweep_limit(t.diagonal.n()) || !std::isfinite(t.diagonal[first]))
                throw NoConvergence("The eigenvalue decomposition did not converge.");
            const int last = end_of_block(t, first);
            if (last == first) break;
            sweep(t, {first, last}, rotate);
        }
    }
}

/// The rotations of the QL steps in the order in which they were made.
struct RotationRecord {
    Rotation rotation;
    int row;  // the rows turned are row + 1 and row
};

/// The eigenvector of the value in place `k` of the diagonal, from the rotations that diagonalized the tridiagonal
/// form and the reflections that made it: the k-th row of their product, rotated back and then reflected. Costs the
/// rotations and n^2, where turning every eigenvector would cost n times the rotations.
tevec eigenvector_of(int k, const std::vector<RotationRecord>& rotations, const tsmat& normals,
                     const tvec<Reflection>& reflections) {
    tevec x(normals.nr());
    x[k] = 1;
    for (const auto& [rotation, row] : std::views::reverse(rotations)) {
        const double a = x[row + 1], b = x[row];
        x[row + 1] = rotation.cosine * a - rotation.sine * b;
        x[row] = rotation.sine * a + rotation.cosine * b;
    }
    for (int i = 1; i <= normals.nr(); ++i) {
        if (!reflections[i].exists()) continue;
        const auto normal = row_part(normals, i, {1, i - 1});
        const auto block = std::span(x.begin(), normal.size());
        add_multiple(block, -dot(normal, block) / reflections[i].half_square, normal);
    }
    return x;
}

SymmetricEigen leading_eigenvector(tsmat m) {
    const int n = m.nr();
    auto [form, reflections] = tridiagonalize(m);
    std::vector<RotationRecord> rotations;
    diagonalize(form, [&](const Rotation& rotation, int a, int) { rotations.push_back({rotation, a - 1}); });
    tivec order = one2n(n);
    sort(form.diagonal, Order::descending, order);
    tsmat vector(n, n > 0 ? 1 : 0);
    vector.rdvn = m.rdvn;
    if (n > 0) {
        if (order[1] <= m.cdvn.n()) vector.cdvn = m.cdvn.subset(tivec(1, order[1]));
        const tevec x = eigenvector_of(order[1], rotations, m, reflections);
        for (int i = 1; i <= n; ++i) vector(i, 1) = static_cast<float>(x[i]);
    }
    return {std::move(form.diagonal), std::move(vector)};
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
    if (vectors == Eigenvectors::leading) return leading_eigenvector(std::move(m));
    auto [form, reflections] = tridiagonalize(m);
    if (vectors == Eigenvectors::wanted) {
        expand_reflections(m, reflections);
    } else {
        m = tsmat(0, n);  // vectors without coordinates cost nothing to rotate
    }
    transpose(m);
    diagonalize(form, [&](const Rotation& rotation, int a, int b) { rotation.apply_to_rows(m, a, b); });
    transpose(m);
    tivec order = one2n(n);
    sort(form.diagonal, Order::descending, order);
    reordercols(m, order);
    return {std::move(form.diagonal), std::move(m)};
}

}  // namespace kovalt

#include "numeric/regression/scaled_least_squares.h"

#include <algorithm>
#include <cmath>

#include "numeric/linear/no_convergence.h"
#include "numeric/linear/row_operations.h"

namespace kovalt {
namespace {

/// Partials each column but `skipped` out of the products in turn, by Gaussian elimination, where those before it do
/// not determine it; returns how many it partialled out.
int partial_out(tdmat& a, const tevec& own, int skipped = 0) {
    const int p = a.nr();
    int partialled = 0;
    for (int j = 1; j <= p; ++j) {
        if (j == skipped || !(a(j, j) > determined_share * own[j])) continue;
        ++partialled;
        for (int r = 1; r <= p; ++r) {
            if (r == j) continue;
            const double factor = a(r, j) / a(j, j);
            for (int c = 1; c <= p; ++c) a(r, c) -= factor * a(j, c);
        }
        for (int r = 1; r <= p; ++r) a(r, j) = a(j, r) = 0;
    }
    return partialled;
}

/// A product that is infinite or not a number leaves nothing to decide on.
void require_finite(const tdmat& products) {
    if (!std::ranges::all_of(products.cells(), [](double x) { return std::isfinite(x); }))
        throw NoConvergence("The cross-products of the regression are not all finite.");
}

tevec diagonal_of(const tdmat& a) {
    tevec own(a.nr());
    for (int v = 1; v <= a.nr(); ++v) own[v] = a(v, v);
    return own;
}

}  // namespace

tdmat about_means(const tdmat& products, int intercept, const std::vector<bool>& constant) {
    const int p = products.nr();
    const double cases = products(intercept, intercept);
    tdmat centred(p, p);
    if (!(cases > 0)) return centred;
    for (int j = 1; j <= p; ++j) {
        for (int k = 1; k <= p; ++k) {
            if (j != intercept && k != intercept)
                centred(j, k) = products(j, k) - products(j, intercept) * products(k, intercept) / cases;
        }
    }
    // A constant column, the intercept again, leaves only rounding about its mean. Where the caller has told the
    // constant ones, what is left of the others is data up to a spread of a millionth of their mean.
    const double rounding = constant.empty() ? determined_share : 1e-12;
    for (int j = 1; j <= p; ++j) {
        const bool known = !constant.empty() && constant[static_cast<std::size_t>(j - 1)];
        if (known || !(centred(j, j) > rounding * products(j, j))) {
            for (int k = 1; k <= p; ++k) centred(j, k) = centred(k, j) = 0;
        }
    }
    return centred;
}

std::vector<bool> determined_in_design(const tdmat& products, int intercept, const std::vector<bool>& constant) {
    if (intercept == 0) return determined_columns(products);
    std::vector<bool> determined = determined_columns(about_means(products, intercept, constant));
    determined[intercept - 1] = false;
    return determined;
}

std::vector<bool> determined_columns(const tdmat& products) {
    const tevec own = diagonal_of(products);
    std::vector<bool> determined;
    for (int k = 1; k <= products.nr(); ++k) {
        // What is left of its sum of squares once the others are partialled out.
        tdmat a = products;
        partial_out(a, own, k);
        determined.push_back(!(a(k, k) > determined_share * own[k]));
    }
    return determined;
}

int determined_rank(const tdmat& products) {
    tdmat a = products;
    return partial_out(a, diagonal_of(products));
}

ScaledLeastSquares::ScaledLeastSquares(const tdmat& products) { factor(products); }

ScaledLeastSquares::ScaledLeastSquares(const tdmat& products, int intercept, const std::vector<bool>& constant)
    : ScaledLeastSquares(products, intercept, {}, 0, constant) {}

ScaledLeastSquares::ScaledLeastSquares(const tdmat& products, int intercept, const tevec& reference, double vanishing,
                                       const std::vector<bool>& constant)
    : intercept_(intercept), means_(products.nr()) {
    require_finite(products);
    if (intercept == 0) {
        factor(products, reference, vanishing);
        return;
    }
    cases_ = products(intercept, intercept);
    for (int j = 1; j <= products.nr() && cases_ > 0; ++j) means_[j] = products(j, intercept) / cases_;
    factor(about_means(products, intercept, constant), reference, vanishing);
    kept_[intercept - 1] = cases_ > 0;
}

// A pivoted Cholesky decomposition of the products scaled to a unit diagonal ("Analysis of the Cholesky decomposition
// of a semi-definite matrix", 1990): each step takes the column of which the most is left.
void ScaledLeastSquares::factor(const tdmat& centred, const tevec& reference, double vanishing) {
    const int p = centred.nr();
    kept_.assign(p, false);
    scales_ = tevec(p);
    for (int j = 1; j <= p; ++j) scales_[j] = std::sqrt(std::max(centred(j, j), 0.0));
    const auto scaled = [&](int j, int k) { return centred(j, k) / (scales_[j] * scales_[k]); };
    tevec left(p);
    for (int j = 1; j <= p; ++j) left[j] = scales_[j] > 0 ? 1 : 0;

    // Column t of l is the step that took order_[t].
    tdmat l(p, p);
    while (true) {
        const auto open = [&](int j) {
            return !kept_[j - 1] && scales_[j] > 0 && left[j] > determined_share &&
                   (reference.isempty() || left[j] * centred(j, j) > vanishing * reference[j] * reference[j]);
        };
        int best = 0;
        for (int j = 1; j <= p; ++j) {
            if (open(j) && (best == 0 || left[j] > left[best])) best = j;
        }
        if (best == 0) break;
        kept_[best - 1] = true;
        order_.push_back(best);
        const int t = static_cast<int>(order_.size());
        const double pivot = std::sqrt(left[best]);
        l(best, t) = pivot;
        for (int i = 1; i <= p; ++i) {
            if (kept_[i - 1] || !(scales_[i] > 0)) continue;
            double sum = scaled(i, best);
            for (int s = 1; s < t; ++s) sum -= l(i, s) * l(best, s);
            l(i, t) = sum / pivot;
            left[i] -= l(i, t) * l(i, t);
        }
    }

    // The inverse of the kept block from that of its factor, in the order taken.
    const int r = static_cast<int>(order_.size());
    tdmat factor_inverse(r, r);
    for (int c = 1; c <= r; ++c) {
        factor_inverse(c, c) = 1 / l(order_[c - 1], c);
        for (int i = c + 1; i <= r; ++i) {
            double sum = 0;
            for (int s = c; s < i; ++s) sum += l(order_[i - 1], s) * factor_inverse(s, c);
            factor_inverse(i, c) = -sum / l(order_[i - 1], i);
        }
    }
    inverse_ = tdmat(r, r);
    for (int a = 1; a <= r; ++a) {
        for (int b = 1; b <= a; ++b) {
            double sum = 0;
            for (int s = a; s <= r; ++s) sum += factor_inverse(s, a) * factor_inverse(s, b);
            inverse_(a, b) = inverse_(b, a) = sum;
        }
    }

    // Each column left out, less its fit on those kept, spans a change that does not alter the fit.
    for (int d = 1; d <= p; ++d) {
        if (kept_[d - 1] || !(scales_[d] > 0)) continue;
        tevec change(p);
        change[d] = 1;
        for (int a = 1; a <= r; ++a) {
            double sum = 0;
            for (int b = 1; b <= r; ++b) sum += inverse_(a, b) * scaled(order_[b - 1], d);
            change[order_[a - 1]] = -sum;
        }
        for (const tevec& earlier : idle_) add_multiple(change, -dot(change, earlier), earlier);
        const double length = euclidean_length(change);
        if (length > 0) divide_by(change, length), idle_.push_back(std::move(change));
    }
}

tevec ScaledLeastSquares::solve_centred(const tevec& with_dependent) const {
    const int p = static_cast<int>(kept_.size());
    const int r = static_cast<int>(order_.size());
    tevec scaled(r);
    for (int a = 1; a <= r; ++a) scaled[a] = with_dependent[order_[a - 1]] / scales_[order_[a - 1]];
    tevec b(p);
    for (int a = 1; a <= r; ++a) b[order_[a - 1]] = dot(inverse_.row(a), scaled);
    for (const tevec& idle : idle_) add_multiple(b, -dot(b, idle), idle);
    for (int j = 1; j <= p; ++j) b[j] = scales_[j] > 0 ? b[j] / scales_[j] : 0;
    return b;
}

tevec ScaledLeastSquares::solve(const tevec& with_dependent) const {
    if (intercept_ == 0) return solve_centred(with_dependent);
    const int c = intercept_;
    if (!(cases_ > 0)) return tevec(static_cast<int>(kept_.size()));
    tevec centred(with_dependent.n());
    for (int j = 1; j <= centred.n(); ++j) {
        if (j != c) centred[j] = with_dependent[j] - means_[j] * with_dependent[c];
    }
    tevec b = solve_centred(centred);
    b[c] = with_dependent[c] / cases_;
    for (int j = 1; j <= b.n(); ++j) {
        if (j != c) b[c] -= b[j] * means_[j];
    }
    return b;
}

tdmat ScaledLeastSquares::inverse() const {
    const int p = static_cast<int>(kept_.size());
    tdmat inverse(p, p);
    for (int a = 1; a <= static_cast<int>(order_.size()); ++a) {
        for (int b = 1; b <= static_cast<int>(order_.size()); ++b) {
            const int j = order_[a - 1], k = order_[b - 1];
            inverse(j, k) = inverse_(a, b) / (scales_[j] * scales_[k]);
        }
    }
    if (intercept_ == 0 || !(cases_ > 0)) return inverse;
    // Of the columns' means: var(b0) = 1/n + m' S⁻ m, cov(b0, b) = -S⁻ m.
    const int c = intercept_;
    tevec shifted(p);
    for (int j = 1; j <= p; ++j) {
        if (j != c) shifted[j] = dot(inverse.row(j), means_);
    }
    inverse(c, c) = 1 / cases_ + dot(means_, shifted);
    for (int j = 1; j <= p; ++j) {
        if (j != c) inverse(c, j) = inverse(j, c) = -shifted[j];
    }
    return inverse;
}

int ScaledLeastSquares::rank() const { return static_cast<int>(std::ranges::count(kept_, true)); }

std::vector<bool> constant_columns(const tsmat& x) {
    std::vector<bool> constant(static_cast<std::size_t>(x.nc()), true);
    for (int i = 2; i <= x.nr(); ++i) {
        const std::span<const float> first = x.row(1), row = x.row(i);
        for (std::size_t j = 0; j < constant.size(); ++j) constant[j] = constant[j] && row[j] == first[j];
    }
    return constant;
}

int constant_column(const tsmat& x) {
    for (int j = 1; j <= x.nc() && x.nr() > 0; ++j) {
        const float first = x(1, j);
        bool same = first != 0 && std::isfinite(first);
        for (int i = 2; i <= x.nr() && same; ++i) same = x(i, j) == first;
        if (same) return j;
    }
    return 0;
}

}  // namespace kovalt

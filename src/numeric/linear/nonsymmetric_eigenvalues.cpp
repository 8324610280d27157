#include "numeric/linear/nonsymmetric_eigenvalues.h"

#include <array>

#include "core/transpose.h"
#include "numeric/linear/orthogonal_maps.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The power of two by which to multiply a column and divide its row so that their norms meet; 1 if little is gained.
double balancing_factor(double column_norm, double row_norm) {
    const double total = column_norm + row_norm;
    if (column_norm == 0 || row_norm == 0 || !std::isfinite(total)) return 1;
    double factor = 1;
    for (; column_norm < row_norm / 2; column_norm *= 4) factor *= 2;
    for (; column_norm > row_norm * 2; column_norm /= 4) factor /= 2;
    return (column_norm + row_norm) / factor < 0.95 * total ? factor : 1;
}

/// False if row and column i were balanced already.
template <class T>
bool balance_node(DenseMatrix<T>& a, int i) {
    double column_norm = 0, row_norm = 0;
    for (int j = 1; j <= a.nr(); ++j) {
        if (j == i) continue;
        column_norm += std::abs(a(j, i));
        row_norm += std::abs(a(i, j));
    }
    const double factor = balancing_factor(column_norm, row_norm);
    if (factor == 1) return false;
    multiply_by(a.row(i), 1 / factor);
    for (int j = 1; j <= a.nr(); ++j) a(j, i) *= factor;
    return true;
}

template <class T>
void balance(DenseMatrix<T>& a) {
    for (bool changed = true; changed;) {
        checkpoint();
        changed = false;
        for (int i = 1; i <= a.nr(); ++i) changed |= balance_node(a, i);
    }
}

/// Clears column m - 1 below row m by a similarity transformation.
template <class T>
void eliminate_below(DenseMatrix<T>& a, int m) {
    const int n = a.nr();
    int pivot_row = m;
    for (int i = m + 1; i <= n; ++i) {
        if (std::abs(a(i, m - 1)) > std::abs(a(pivot_row, m - 1))) pivot_row = i;
    }
    exchange_rows(a, pivot_row, m, {m - 1, n});
    exchange_columns(a, pivot_row, m, {1, n});
    const double pivot = a(m, m - 1);
    for (int i = m + 1; i <= n; ++i) {
        if (a(i, m - 1) == 0) continue;
        const double multiplier = std::exchange(a(i, m - 1), 0) / pivot;
        add_multiple(row_part(a, i, {m, n}), -multiplier, row_part(a, m, {m, n}));
        for (int k = 1; k <= n; ++k) a(k, m) += multiplier * a(k, i);
    }
}

/// A 2 x 2 matrix, as far as its eigenvalues depend on it.
struct Corner {
    double upper;
    double lower;
    double off_diagonal_product;
};

using Triple = std::array<double, 3>;

/// Divides by the sum of magnitudes, unless that is 0, and returns it.
double scale_down(Triple& x) {
    const double scale = sum_of_magnitudes(x);
    if (scale != 0) divide_by(x, scale);
    return scale;
}

/// The reflection I - left right' of two or three neighbouring coordinates that maps x onto the first one.
struct SmallReflection {
    SmallReflection(const Triple& x, double signed_length, int order) : order(order) {
        const double lead = x[0] + signed_length;
        left = {lead / signed_length, x[1] / signed_length, x[2] / signed_length};
        right = {1, x[1] / lead, x[2] / lead};
    }

    /// Rows first, first + 1, ... over some columns.
    template <class T>
    void apply_to_rows(DenseMatrix<T>& a, int first, Stretch columns) const {
        const Stretch rows{first, first + order - 1};
        const std::vector<double> shares = combine_rows(a, rows, columns, right);
        for (int k = 0; k < order; ++k) add_multiple(row_part(a, first + k, columns), -left[k], shares);
    }

    template <class T>
    void apply_to_columns(DenseMatrix<T>& a, int first, Stretch rows) const {
        for (int i = rows.first; i <= rows.last; ++i) {
            const std::span cells = row_part(a, i, {first, first + order - 1});
            add_multiple(cells, -dot(cells, left), std::span(right).first(order));
        }
    }

    int order;
    Triple left, right;
};

/// The QR iteration on an upper Hessenberg matrix, which finds the eigenvalues from the last row up.
template <class T>
class FrancisIteration {
public:
    explicit FrancisIteration(DenseMatrix<T>& a) : a_(a), values_{tevec(a.nr()), tevec(a.nr())} {
        if (a.hasval()) norm_ = std::abs(a(1, 1));
        for (int i = 2; i <= a.nr(); ++i) norm_ += sum_of_magnitudes(row_part(a, i, {i - 1, a.nr()}));
    }

    ComplexValues run() && {
        for (int last = a_.nr(); last >= 1;) {
            checkpoint();
            last -= deflate(last);
        }
        return std::move(values_);
    }

private:
    /// Iterates until one or two eigenvalues split off at `last`, and returns how many.
    int deflate(int last) {
        constexpr int patience = 30;
        for (int sweeps = 0;; ++sweeps) {
            if (sweeps >= patience) drop_rounding_noise(last);
            const Stretch block{start_of_block(last), last};
            if (block.size() == 1) values_.real[last] = cell(last, last) + shift_;
            if (block.size() == 2) store_pair(last);
            if (block.size() <= 2) return block.size();
            if (sweeps == sweep_limit(a_.nr()) || !std::isfinite(cell(last, last)))
                throw NoConvergence("QR factorization unable to converge.");
            sweep(block, sweeps > 0 && sweeps % 10 == 0 ? exceptional_shifts(last) : corner(last));
        }
    }

    double cell(int i, int j) const { return a_(i, j); }

    Corner corner(int last) const {
        return {cell(last - 1, last - 1), cell(last, last), cell(last, last - 1) * cell(last - 1, last)};
    }

    int start_of_block(int last) const {
        for (int i = last; i > 1; --i) {
            const double neighbours = std::abs(cell(i - 1, i - 1)) + std::abs(cell(i, i));
            if (negligible_beside(cell(i, i - 1), neighbours == 0 ? norm_ : neighbours)) return i;
        }
        return 1;
    }

    /// A matrix of low rank leaves a block of noise so small that its products underflow and the sweeps stall.
    void drop_rounding_noise(int last) {
        for (int i = 2; i <= last; ++i) {
            if (negligible_beside(cell(i, i - 1), norm_)) a_(i, i - 1) = 0;
        }
    }

    void store_pair(int last) {
        const auto [upper, lower, product] = corner(last);
        const double half_gap = (upper - lower) / 2;
        const double discriminant = half_gap * half_gap + product;
        const double root = std::sqrt(std::abs(discriminant));
        const double origin = lower + shift_;
        if (discriminant >= 0) {
            const double far = half_gap + TransferSign(root, half_gap);
            values_.real[last - 1] = origin + far;
            values_.real[last] = far != 0 ? origin - product / far : origin;
        } else {
            values_.real[last - 1] = values_.real[last] = origin + half_gap;
            values_.imaginary[last - 1] = -root;
            values_.imaginary[last] = root;
        }
    }

    /// Breaks the cycles into which the ordinary shifts fall, as on permutation matrices.
    Corner exceptional_shifts(int last) {
        const double origin = cell(last, last);
        shift_ += origin;
        for (int i = 1; i <= last; ++i) a_(i, i) -= origin;
        const double size = std::abs(cell(last, last - 1)) + std::abs(cell(last - 1, last - 2));
        return {0.75 * size, 0.75 * size, -0.4375 * size * size};
    }

    /// The direction of column m of (A - s1)(A - s2), were the block to start at m; s1 and s2 are the shifts.
    Triple shifted_column(int m, const Corner& shifts) const {
        const double to_lower = shifts.lower - cell(m, m), to_upper = shifts.upper - cell(m, m);
        Triple column{(to_lower * to_upper - shifts.off_diagonal_product) / cell(m + 1, m) + cell(m, m + 1),
                      cell(m + 1, m + 1) - cell(m, m) - to_lower - to_upper, cell(m + 2, m + 1)};
        scale_down(column);
        return column;
    }

    /// Whether two small subdiagonal cells in a row let a sweep start at m without disturbing the rows above.
    bool may_start_at(int m, const Triple& column) const {
        const double disturbance = std::abs(cell(m, m - 1)) * (std::abs(column[1]) + std::abs(column[2]));
        const double diagonal = std::abs(cell(m - 1, m - 1)) + std::abs(cell(m, m)) + std::abs(cell(m + 1, m + 1));
        return negligible_beside(disturbance, std::abs(column[0]) * diagonal);
    }

    void sweep(Stretch block, const Corner& shifts) {
        int start = block.last - 2;
        while (start > block.first && !may_start_at(start, shifted_column(start, shifts))) --start;
        if (reflect(block, start, shifted_column(start, shifts)) != 0 && start > block.first)
            a_(start, start - 1) = -a_(start, start - 1);
        for (int k = start + 1; k < block.last; ++k) chase_bulge(block, k);
    }

    /// Clears the cells under the subdiagonal of column k - 1, which moves the bulge into column k.
    void chase_bulge(Stretch block, int k) {
        Triple bulge{cell(k, k - 1)};
        for (int i = k + 1; i <= std::min(k + 2, block.last); ++i) bulge[i - k] = std::exchange(a_(i, k - 1), 0);
        const double scale = scale_down(bulge);
        a_(k, k - 1) = static_cast<T>(reflect(block, k, bulge) * scale);
    }

    /// Applies to both sides the reflection that maps x onto coordinate k, and returns the image.
    double reflect(Stretch block, int k, const Triple& x) {
        const double signed_length = TransferSign(euclidean_length(x), x[0]);
        if (signed_length == 0) return 0;
        const SmallReflection reflection(x, signed_length, std::min(3, block.last - k + 1));
        reflection.apply_to_rows(a_, k, {k, block.last});
        reflection.apply_to_columns(a_, k, {block.first, std::min(block.last, k + 3)});
        return -signed_length;
    }

    DenseMatrix<T>& a_;
    ComplexValues values_;
    double norm_ = 0;
    /// What has been taken off the diagonal.
    double shift_ = 0;
};

}  // namespace

template <class T>
ComplexValues NonsymmetricEigenvalues(DenseMatrix<T> m) {
    check_square(m);
    balance(m);
    for (int row = 2; row < m.nr(); ++row) {
        checkpoint();
        eliminate_below(m, row);
    }
    return FrancisIteration<T>(m).run();
}

template ComplexValues NonsymmetricEigenvalues(tsmat);
template ComplexValues NonsymmetricEigenvalues(tdmat);

}  // namespace kovalt

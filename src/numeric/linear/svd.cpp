#include "numeric/linear/svd.h"

#include <algorithm>
#include <cmath>

#include "base/single_range.h"
#include "core/recode.h"
#include "core/transpose.h"
#include "numeric/linear/orthogonal_maps.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

struct Bidiagonal {
    tevec diagonal;
    /// above[j] is cell (j - 1, j); above[1] is 0.
    tevec above;

    double norm() const {
        double largest = 0;
        for (int j = 1; j <= diagonal.n(); ++j) largest = std::max(largest, std::abs(diagonal[j]) + std::abs(above[j]));
        return largest;
    }
};

/// Rounding leaves such remnants in sparse matrices of low rank. Float cells could not hold the normal of their
/// reflection, which U or V would then fail to undo; so they count as zero.
bool is_remnant(std::span<const float> x) { return sum_of_magnitudes(x) < 1e-30; }

/// Reflects column i onto its diagonal cell, whose value is returned. The normal takes the column's place.
double clear_column(tsmat& a, int i) {
    const Stretch rows{i, a.nr()}, rest{i + 1, a.nc()};
    std::vector<float> normal = column_part(a, i, rows);
    if (is_remnant(normal)) return 0;
    const Reflection reflection = reflect_onto_axis(normal, 0);
    std::vector<double> shares = combine_rows(a, rows, rest, normal);
    divide_by(shares, -reflection.half_square);
    add_outer_product(a, rows, rest, normal, shares);
    multiply_by(normal, reflection.scale);
    set_column_part(a, i, i, normal);
    return reflection.image;
}

/// Reflects row i onto the cell right of the diagonal, whose value is returned. The normal takes the row's place.
double clear_row(tsmat& a, int i) {
    const Stretch columns{i + 1, a.nc()};
    const std::span normal = row_part(a, i, columns);
    if (is_remnant(normal)) return 0;
    const Reflection reflection = reflect_onto_axis(normal, 0);
    std::vector<double> direction(normal.begin(), normal.end());
    divide_by(direction, -reflection.half_square);
    for (int k = i + 1; k <= a.nr(); ++k) {
        const std::span row = row_part(a, k, columns);
        add_multiple(row, dot(row, normal), direction);
    }
    multiply_by(normal, reflection.scale);
    return reflection.image;
}

Bidiagonal bidiagonalize(tsmat& a, const ProgressLines& memo) {
    Bidiagonal b{tevec(a.nc()), tevec(a.nc())};
    for (int i = 1; i <= a.nc(); ++i) {
        checkpoint();
        if (i % 100 == 0) memo(std::to_string(i));
        if (i > a.nr()) continue;
        b.diagonal[i] = clear_column(a, i);
        if (i < a.nc()) b.above[i + 1] = clear_row(a, i);
    }
    return b;
}

/// The product of the reflections that clear_row left in a.
tsmat right_factor(const tsmat& a, const tevec& above) {
    const int n = a.nc();
    tsmat v(n, n);
    setdiagonal(v, 1);
    for (int i = n - 1; i >= 1; --i) {
        checkpoint();
        if (above[i + 1] == 0) continue;
        const Stretch block{i + 1, n};
        const std::span normal = row_part(a, i, block);
        std::vector<float> direction;
        // Two divisions, because the product of the divisors may underflow.
        for (const double x : normal) direction.push_back(static_cast<float>(x / normal[0] / above[i + 1]));
        add_outer_product(v, block, block, direction, combine_rows(v, block, block, normal));
    }
    return v;
}

/// Replaces the reflections that clear_column left in a by their product.
void expand_left_factor(tsmat& a, const tevec& diagonal) {
    for (int i = std::min(a.nr(), a.nc()); i >= 1; --i) {
        checkpoint();
        const Stretch rows{i, a.nr()}, rest{i + 1, a.nc()};
        std::ranges::fill(row_part(a, i, rest), 0.0f);
        std::vector<float> normal = column_part(a, i, rows);
        if (diagonal[i] != 0) {
            std::vector<double> shares = combine_rows(a, rows, rest, normal);
            divide_by(shares, normal[0]);
            multiply_by(shares, 1 / diagonal[i]);
            add_outer_product(a, rows, rest, normal, shares);
            multiply_by(normal, 1 / diagonal[i]);
        } else {
            std::ranges::fill(normal, 0.0f);
        }
        normal[0] += 1;
        set_column_part(a, i, i, normal);
    }
}

/// Rotates a bidiagonal matrix to diagonal form, and the singular vectors with it. These are held as rows.
class Diagonalizer {
public:
    Diagonalizer(Bidiagonal& b, tsmat& left, tsmat& right)
        : diagonal_(b.diagonal), above_(b.above), norm_(b.norm()), left_(left), right_(right) {}

    /// Makes the last diagonal cell of the leading block of that order a singular value.
    void deflate(int last) {
        for (int sweeps = 0;; ++sweeps) {
            // A sweep over a block of thousands rotates as many rows of each factor.
            checkpoint();
            if (sweeps > sweep_limit(diagonal_.n()) || !std::isfinite(diagonal_[last]))
                throw NoConvergence("The singular value decomposition did not converge.");
            const int first = split_off_block(last);
            if (first == last) break;
            sweep({first, last});
        }
        if (diagonal_[last] < 0) {
            diagonal_[last] = -diagonal_[last];
            multiply_by(right_.row(last), -1);
        }
    }

private:
    /// The start of the block that ends at `last` and is coupled to nothing before it.
    int split_off_block(int last) {
        for (int first = last; first > 1; --first) {
            if (negligible_beside(above_[first], norm_)) return first;
            if (negligible_beside(diagonal_[first - 1], norm_)) {
                uncouple({first, last});
                return first;
            }
        }
        return 1;
    }

    /// The row before the block has a zero on the diagonal: pushes its other cell out to the right.
    void uncouple(Stretch block) {
        Rotation rotation{0, 1};
        for (int j = block.first; j <= block.last; ++j) {
            const double stray = rotation.sine * above_[j];
            above_[j] *= rotation.cosine;
            if (negligible_beside(stray, norm_)) return;
            const double length = Pythag(stray, diagonal_[j]);
            rotation = {diagonal_[j] * (1 / length), -stray * (1 / length)};
            diagonal_[j] = length;
            rotation.apply_to_rows(left_, block.first - 1, j);
        }
    }

    /// The first diagonal cell of B'B less the shift from its trailing 2 x 2 block, divided by the first diagonal cell
    /// of B.
    double shifted_start(Stretch block) const {
        const auto difference_of_squares = [](double x, double y) { return (x - y) * (x + y); };
        const double start = diagonal_[block.first], end = diagonal_[block.last];
        const double before_end = diagonal_[block.last - 1], coupling = above_[block.last];
        const double gap =
            (difference_of_squares(before_end, end) + difference_of_squares(above_[block.last - 1], coupling)) /
            (2 * coupling * before_end);
        const double root = gap + TransferSign(Pythag(gap, 1), gap);
        return (difference_of_squares(start, end) + coupling * (before_end / root - coupling)) / start;
    }

    /// One implicit QR step: rotations from the right and from the left in turn chase a bulge down the block.
    void sweep(Stretch block) {
        double pivot = shifted_start(block);
        double bulge = above_[block.first + 1];
        for (int j = block.first; j < block.last; ++j) {
            above_[j] = Pythag(pivot, bulge);
            Rotation rotation{pivot / above_[j], bulge / above_[j]};
            rotation.apply(diagonal_[j], above_[j + 1]);
            bulge = spill(rotation, diagonal_[j + 1]);
            rotation.apply_to_rows(right_, j, j + 1);

            const double length = Pythag(diagonal_[j], bulge);
            if (length != 0) rotation = {diagonal_[j] * (1 / length), bulge * (1 / length)};
            diagonal_[j] = length;
            rotation.apply(above_[j + 1], diagonal_[j + 1]);
            rotation.apply_to_rows(left_, j, j + 1);
            pivot = above_[j + 1];
            if (j + 1 < block.last) bulge = spill(rotation, above_[j + 2]);
        }
        above_[block.first] = 0;
    }

    /// Rotates a cell with the zero beside it and returns what that zero becomes.
    static double spill(Rotation rotation, double& cell) {
        double neighbour = 0;
        rotation.apply(neighbour, cell);
        return neighbour;
    }

    tevec& diagonal_;
    tevec& above_;
    const double norm_;
    tsmat& left_;
    tsmat& right_;
};

void diagonalize(Bidiagonal& b, tsmat& u, tsmat& v) {
    transpose(u);
    transpose(v);
    Diagonalizer diagonalizer(b, u, v);
    for (int last = b.diagonal.n(); last >= 1; --last) {
        checkpoint();
        diagonalizer.deflate(last);
    }
    transpose(u);
    transpose(v);
}

/// Returns the number of values that remain.
int zero_negligible(tevec& values) {
    const double largest = values.isempty() ? 0 : std::ranges::max(values);
    const double cut_off = std::clamp(largest * 1e-7, 1e-7, 0.1);
    std::ranges::replace_if(
        values, [&](double x) { return x < cut_off; }, 0.0);
    return values.n() - static_cast<int>(std::ranges::count(values, 0.0));
}

}  // namespace

Svd SingularValueDecompose(tsmat a, const ProgressLines& memo) {
    // Cells whose squares would leave the single range midway are decomposed at a power of 2 less, which changes no
    // digit of the vectors, and the values are scaled back in double.
    const int exponent = exponent_from(a.cells(), 0x1p32);
    if (exponent != 0)
        std::ranges::transform(a.cells(), a.cells().begin(), [&](float x) { return std::ldexp(x, -exponent); });
    memo("SVD-0");
    Bidiagonal b = bidiagonalize(a, memo);
    memo("SVD-1");
    tsmat v = right_factor(a, b.above);
    memo("SVD-2");
    expand_left_factor(a, b.diagonal);
    memo("SVD-3");
    diagonalize(b, a, v);
    // The cut-off is 1E-7 times the largest value of the scaled matrix, as the rounding of its cells is.
    const int rank = zero_negligible(b.diagonal);
    if (exponent != 0)
        std::ranges::transform(b.diagonal, b.diagonal.begin(), [&](double w) { return std::ldexp(w, exponent); });
    memo("SVD-Exit");
    return {std::move(a), std::move(v), std::move(b.diagonal), rank};
}

}  // namespace kovalt

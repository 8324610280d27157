/*
 * Inverts square matrices in two ways. The LU route factors the matrix with scaled partial
 * pivoting, keeps both factors in one array and solves against the identity; invert runs these
 * steps for the public entry points. The Gauss-Jordan route turns the leading n x n block into its
 * inverse in place, with full pivoting. Both record their row exchanges, to be replayed or undone
 * later, and both build the determinant from the pivots and the sign of the exchanges.
 */
#include "numeric/linear/inversion.h"

#include <numeric>

#include "core/recode.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "numeric/linear/row_operations.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "platform/user.h"

namespace kovalt {
namespace {

// Compared with a pivot times its row's scale, so units do not matter: a pivot of 0.5 in a row
// whose largest cell was 1000 counts as 0.0005.
template <class T>
constexpr double least_relative_pivot = std::same_as<T, float> ? 1e-6 : 1e-12;

/// The reciprocal of each row's largest magnitude.
template <class T>
std::optional<tevec> row_scales(const DenseMatrix<T>& a) {
    tevec scales(a.nr());
    for (int i = 1; i <= a.nr(); ++i) {
        double largest = 0;
        for (const double x : a.row(i)) largest = std::max(largest, std::abs(x));
        // A row of zeros has no reciprocal, and the matrix cannot be inverted.
        if (largest == 0) return std::nullopt;
        scales[i] = 1 / largest;
    }
    return scales;
}

/// Takes from column j what the factors of the columns before it account for.
template <class T>
void reduce_column(DenseMatrix<T>& a, int j) {
    std::vector<T> column = column_part(a, j, {1, a.nr()});
    // Rows must go downwards, since each product uses cells of the column that are already
    // reduced. In column 3, row 2 uses one such cell and row 4 uses two.
    for (int i = 2; i <= a.nr(); ++i) column[i - 1] -= dot(row_part(a, i, {1, std::min(i, j) - 1}), column);
    set_column_part(a, j, 1, column);
}

/// The last of the rows from j on whose cell in column j is largest for the row's scale.
template <class T>
int pivot_row(const DenseMatrix<T>& a, int j, const tevec& scales) {
    int best = j;
    for (int i = j + 1; i <= a.nr(); ++i) {
        // Scaled, a 10 in a row whose largest was 1000 (0.01) loses to a 1 in a row whose largest
        // was 2 (0.5).
        if (scales[i] * std::abs(a(i, j)) >= scales[best] * std::abs(a(best, j))) best = i;
    }
    return best;
}

template <class T>
Inversion invert(DenseMatrix<T> a, const ProgressLines& memo) {
    memo("Beginning LU decomposition.");
    const std::optional factors = LuDecompose(std::move(a));
    if (!factors) {
        ErrorMessage("LUD error");
        return {};
    }
    memo("Finished decomposition. " + std::to_string(factors->parity));
    if (factors->singular) return {std::nullopt, factors->determinant(), InversionStatus::singular};
    return {inverse_of(*factors), factors->determinant(), InversionStatus::inverted};
}

struct Position {
    int row = 0;
    int column = 0;
};

/// The first cell of the largest magnitude in the open rows and columns.
Position full_pivot(const tdmat& m, const std::vector<int>& open) {
    Position best{open.front(), open.front()};
    for (const int i : open) {
        for (const int j : open) {
            if (std::abs(m(i, j)) > std::abs(m(best.row, best.column))) best = {i, j};
        }
    }
    return best;
}

/// Clears column c with row c; the column then holds its part of the inverse.
void eliminate_with(tdmat& m, int c, Stretch block) {
    // The pivot is replaced by 1 before the division, so its cell ends as the reciprocal: (4, 2)
    // with pivot 4 becomes (0.25, 0.5).
    divide_by(row_part(m, c, block), std::exchange(m(c, c), 1));
    for (int i = block.first; i <= block.last; ++i) {
        // Zeroing the cell first leaves minus the factor over the pivot: factor 3 and pivot 4 give
        // -0.75.
        if (i != c) add_multiple(row_part(m, i, block), -std::exchange(m(i, c), 0), row_part(m, c, block));
    }
}

}  // namespace

template <class T>
double LuFactors<T>::determinant() const {
    double product = parity;
    for (int j = 1; j <= lu.nr(); ++j) product *= lu(j, j);
    return product;
}

template <class T>
std::optional<LuFactors<T>> LuDecompose(DenseMatrix<T> a) {
    constexpr T stand_in_for_zero = static_cast<T>(1e-20);
    check_square(a);
    const int n = a.nr();
    std::optional<tevec> scales = row_scales(a);
    if (!scales) return std::nullopt;
    LuFactors<T> factors{std::move(a), tivec(n)};
    DenseMatrix<T>& lu = factors.lu;
    for (int j = 1; j <= n; ++j) {
        checkpoint();
        reduce_column(lu, j);
        const int chosen = factors.indx[j] = pivot_row(lu, j, *scales);
        // Whole rows move, including the multipliers already stored to the left, and the scales
        // must follow them.
        exchange_rows(lu, chosen, j, {1, n});
        scales->swap(chosen, j);
        if (chosen != j) factors.parity = -factors.parity;
        // The negated comparison also flags a NaN pivot.
        if (!(std::abs(lu(j, j)) * (*scales)[j] >= least_relative_pivot<T>)) factors.singular = true;
        // Keeps the reciprocal finite; the flag above is already set for such a pivot.
        if (lu(j, j) == 0) lu(j, j) = stand_in_for_zero;
        const double reciprocal = 1.0 / lu(j, j);
        // These are the multipliers of the lower factor, whose diagonal of ones is implied and not
        // stored.
        for (int i = j + 1; i <= n; ++i) lu(i, j) *= reciprocal;
    }
    return factors;
}

template <class T>
tdmat LuBackSubstitute(const LuFactors<T>& a, tdmat b) {
    const int n = a.lu.nr();
    const auto subtract_known = [&](int i, Stretch known) {
        checkpoint();
        for (int k = known.first; k <= known.last; ++k) {
            if (a.lu(i, k) != 0) add_multiple(b.row(i), -a.lu(i, k), b.row(k));
        }
    };
    for (int i = 1; i <= n; ++i) {
        // The exchanges are replayed in the order of factoring. Row i is reduced only after its
        // own exchange, and later ones cannot move it.
        exchange_rows(b, i, a.indx[i], {1, b.nc()});
        subtract_known(i, {1, i - 1});
    }
    // Upwards, because row i needs the finished rows below it.
    for (int i = n; i >= 1; --i) {
        subtract_known(i, {i + 1, n});
        divide_by(b.row(i), a.lu(i, i));
    }
    return b;
}

template <class T>
tsmat inverse_of(const LuFactors<T>& a) {
    tdmat identity(a.lu.nr(), a.lu.nr());
    setdiagonal(identity, 1);
    // The solution is computed in double and rounded to float only here.
    return converted<float>(LuBackSubstitute(a, std::move(identity)));
}

Inversion LuInvert(tsmat a, const ProgressLines& memo) { return invert(std::move(a), memo); }

// Factoring in double also brings the stricter pivot limit of 1e-12.
Inversion LuInvertExtended(const tsmat& a, const ProgressLines& memo) { return invert(converted<double>(a), memo); }

Inversion LuInvertExtended(tdmat a, const ProgressLines& memo) { return invert(std::move(a), memo); }

double GaussJordanInvert(tdmat& m, int n) {
    const Stretch block{1, n};
    std::vector<int> open(n);
    std::iota(open.begin(), open.end(), 1);
    std::vector<Position> pivots;
    double determinant = 1;
    while (!open.empty()) {
        checkpoint();
        const auto [row, column] = pivots.emplace_back(full_pivot(m, open));
        // The exchange puts the pivot at (column, column), so that number is closed; the displaced
        // row stays open under the number `row`.
        std::erase(open, column);
        exchange_rows(m, row, column, block);
        const double pivot = m(column, column);
        if (!(pivot > 0)) throw Error("Error: Pivot cell is zero.");
        determinant *= row == column ? pivot : -pivot;
        eliminate_with(m, column, block);
    }
    // Exchanging rows of a matrix exchanges columns of its inverse, so they are undone on columns,
    // last first. For rows (0, 1) and (1, 0) the one exchange leaves the identity, and undoing it
    // restores the right inverse, with determinant -1.
    for (; !pivots.empty(); pivots.pop_back()) exchange_columns(m, pivots.back().row, pivots.back().column, block);
    return determinant;
}

// The template bodies are in this .cpp file, so instances used elsewhere have to be named here to
// link.
template struct LuFactors<float>;
template struct LuFactors<double>;
template std::optional<LuFactors<float>> LuDecompose(tsmat);
template std::optional<LuFactors<double>> LuDecompose(tdmat);
template tdmat LuBackSubstitute(const LuFactors<float>&, tdmat);
template tdmat LuBackSubstitute(const LuFactors<double>&, tdmat);
template tsmat inverse_of(const LuFactors<double>&);

}  // namespace kovalt

/*
 * Tests, recodes, reorders and multiplies matrices by the older rules, leaving the heavier work to
 * the shared routines of core. Functions that only inspect take a tmat and read its cells as real
 * numbers, whatever their type. Those that change cells in place are templates on the cell type,
 * so their bodies stay here and the instantiations at the end decide which types can be linked.
 */
#include "dataset/older_matrix_ops.h"

#include "core/columns.h"
#include "core/matrix_arithmetic.h"
#include "core/sorting.h"
#include "core/transpose.h"
#include "platform/error.h"

namespace kovalt {
namespace {

bool is_exactly_symmetric(const tmat& m) {
    if (!m.IsSquare()) return false;
    for (int i = 2; i <= m.nr(); ++i) {
        for (int j = 1; j < i; ++j) {
            // Both cells are narrowed to float first, so 1 and 1.00000001 count as equal.
            if (std::abs(static_cast<float>(m.fget(i, j)) - static_cast<float>(m.fget(j, i))) > 1e-7) return false;
        }
    }
    return true;
}

// Pairs with a missing cell count neither as equal nor as measured. The full scan divides by the
// measured pairs, but giving up divides by all pairs: with 4 rows there are 6, and an unequal
// third pair after two equal ones returns 2/6.
template <class T>
double share_of_equal_pairs(const DenseMatrix<T>& m, bool give_up_when_unequal) {
    // The 1.0 makes the product a double, since for 100,000 rows it would not fit in an int.
    const double all_pairs = m.nr() * (m.nr() - 1.0) / 2;
    double pairs = 0, equal = 0;
    for (int i = 2; i <= m.nr(); ++i) {
        for (int j = 1; j < i; ++j) {
            if (m.isna(i, j) || m.isna(j, i)) continue;
            ++pairs;
            if (NearlyEqual(m(i, j), m(j, i))) {
                ++equal;
            } else if (give_up_when_unequal) {
                return equal / all_pairs;
            }
        }
    }
    return pairs > 0 ? equal / pairs : missing;
}

}  // namespace

bool checkbinary(const tmat& m, Diagonal diagonal) {
    bool binary = true;
    // The float parameter narrows each cell, so 0 and 1 are judged at float precision.
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        for_each_in_line(row, i, if_square(m, diagonal), [&](float x) { binary &= x == 0 || x == 1 || is_missing(x); });
    });
    return binary;
}

// The diagonal setting affects only the binary test; symmetry never looks at the diagonal.
BinarySymmetric checkbinsym(const tmat& m, Diagonal diagonal) {
    return {checkbinary(m, diagonal), is_exactly_symmetric(m)};
}

template <class T>
bool binarize(DenseMatrix<T>& m, Diagonal diagonal) {
    bool unchanged = true;
    for_each_cell(m, diagonal, [&](T& cell) {
        if (is_missing(cell)) return;
        // Must see the cell before the next line overwrites it: a 3 becomes 1 and turns the result
        // false.
        unchanged &= cell == 0 || cell == 1;
        cell = cell > 0;
    });
    return unchanged;
}

std::optional<CellPosition> findlargest(const tmat& m, Diagonal diagonal) {
    std::optional<CellPosition> found;
    // With a strict comparison from minus infinity, the first of equal cells wins, and a matrix
    // with no eligible cell yields nothing.
    double largest = -INFINITY;
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        for (int j = 1; j <= m.nc(); ++j) {
            const double x = row[j - 1];
            if (x > largest && !is_missing(x) && (i != j || diagonal == Diagonal::included)) {
                largest = x;
                found = CellPosition{i, j};
            }
        }
    });
    return found;
}

// Starting from 0 and passing each result back in walks through ego's ties in column order until 0
// returns.
int nextalter(const tmat& m, int ego, int alter) {
    for (int j = alter + 1; j <= m.nc(); ++j) {
        if (is_tie(m.fget(ego, j))) return j;
    }
    return 0;
}

template <class T>
double symmetrize(OlderMatrix<T>& m, symtype method) {
    check_square(m);
    const bool measures_only = method == symtype::sy_none;
    if (method == symtype::sy_sum || (measures_only && !std::same_as<T, std::int16_t>))
        throw Error("Unknown method of symmetrizing.");
    // Measured before the cells change, as symmetrizing would make the pairs equal.
    const double share = share_of_equal_pairs(m, measures_only);
    // The third argument selects the overload from core, so this is no recursion.
    symmetrize(m, method, MissingPartner::makes_both_missing);
    return share;
}

void sortrows(tmat& m, int j, Order order) {
    tivec rows = m.selected(Dimension::rows);
    // Sorts row numbers by their values in column j. With no earlier selection, a column of 30,
    // 10, 20 in ascending order gives 2, 3, 1.
    sortby(rows, extractcolumn(m, j), order);
    m.rdsl = std::move(rows);
}

template <class T>
void transposesquare(DenseMatrix<T>& m) {
    check_square(m);
    for_each_mirrored_pair(m, std::ranges::swap);
}

void transpose(smatrix& m) {
    // Without the cast, overload resolution would pick this very function and recurse without end.
    transpose(static_cast<tsmat&>(m));
    m.title = transposed_title(m.title);
}

template <std::floating_point T>
OlderMatrix<T> product(const OlderMatrix<T>& a, const OlderMatrix<T>& b) {
    if (a.nc() != b.nr()) throw Refusal("ERROR: Matrices not conformable.");
    return MatrixProduct(a, b);
}

// A 5 x 3 matrix gives a 3 x 3 result here and a 5 x 5 one in xxt.
template <std::floating_point T>
DenseMatrix<T> xtx(const DenseMatrix<T>& x) {
    return MatrixProduct(transposeof(x), x);
}

template <std::floating_point T>
DenseMatrix<T> xxt(const DenseMatrix<T>& x) {
    return MatrixProduct(x, transposeof(x));
}

#define KOVALT_INSTANTIATE(T)                             \
    template bool binarize(DenseMatrix<T>&, Diagonal);    \
    template double symmetrize(OlderMatrix<T>&, symtype); \
    template void transposesquare(DenseMatrix<T>&);
KOVALT_FOR_EACH_CELL_TYPE(KOVALT_INSTANTIATE)

template smatrix product(const smatrix&, const smatrix&);
template ematrix product(const ematrix&, const ematrix&);
template tsmat xtx(const tsmat&);
template tdmat xtx(const tdmat&);
template tsmat xxt(const tsmat&);
template tdmat xxt(const tdmat&);

}  // namespace kovalt

#pragma once

#include "base/comparison.h"
#include "core/cell_conversion.h"
#include "core/cell_loops.h"
#include "core/matrix3.h"
#include "core/nonzero_cells.h"

namespace kovalt {

// Questions about a matrix. Cells are equal when they are NearlyEqual, and only a square matrix has a diagonal to
// exclude.

/// Square, and every cell equals its mirror image. A missing cell equals only a missing one.
template <class T>
bool IsSymmetric(const DenseMatrix<T>& m) {
    if (!m.IsSquare()) return false;
    // Two zeros agree, so while the ties are few it is quickest to look up the mirror image of each.
    std::size_t ties = 0;
    bool agree = true;
    for (int i = 1; i <= m.nr() && agree; ++i) {
        if (ties > m.cells().size() / 64) return all_mirrored_pairs(m, [](T a, T b) { return NearlyEqual(a, b); });
        for_each_nonzero(m.row(i), [&](int j, T cell) {
            agree &= i == j || NearlyEqual(cell, m(j, i));
            ++ties;
        });
    }
    return agree;
}
/// Of every matrix of the stack.
bool IsSymmetric(const tsmat3& m);
bool IsSymmetric(const tmat& m);

template <class T>
bool has_missing(const DenseMatrix<T>& m, Diagonal diagonal = Diagonal::included) {
    bool found = false;
    for_each_cell(m, if_square(m, diagonal), [&found](T cell) { found |= is_missing(cell); });
    return found;
}

/// Some cell is neither 0 nor 1 nor missing.
bool IsValued(const tmat& m, Diagonal diagonal = Diagonal::included);
/// In any matrix of the stack.
bool IsValued(const tsmat3& m, Diagonal diagonal = Diagonal::included);

/// No cell has a fractional part above `slack`.
bool isintegervalued(const tmat& m, Diagonal diagonal = Diagonal::included, double slack = 1e-6);
inline bool wholenumbers(const tmat& m) { return isintegervalued(m, Diagonal::included, 1e-9); }

/// Square, with the same labels on rows and columns.
bool Is1mode(const tmat& m);
/// From how many of the three pairs of label vectors have `sameness`: 1 for none or all, 2 for one, -1 for two.
int getmodes(const tmat& m);

/// Renaming each node i as p[i] leaves the matrix as it is.
bool isautomorphism(const tmat& m, const tivec& p);

/// The cell is not missing and satisfies the comparison.
inline bool istie(const tmat& m, int i, int j, Comparison comparison, double cut) {
    const double x = m.fget(i, j);
    return !is_missing(x) && satisfies(x, comparison, cut);
}
/// Agrees with dichotomize, also where the cut is no exact single.
inline bool istie(const tsmat& m, int i, int j, Comparison comparison, double cut) {
    return !m.isna(i, j) && satisfies(m(i, j), comparison, cutoff_for<float>(cut));
}

inline bool nonzero(const tmat& m, int i, int j) { return std::abs(m.fget(i, j)) > 1e-7; }
/// The cell rounds to a positive integer, or is missing.
inline bool adjacent(const tmat& m, int i, int j) { return m.fget(i, j) > 0.5; }

}  // namespace kovalt

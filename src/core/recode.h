#pragma once

#include "base/comparison.h"
#include "core/cell_loops.h"
#include "core/matrix3.h"

namespace kovalt {

// Changing the cells of a matrix in place.

template <class T>
void addedge(DenseMatrix<T>& m, int i, int j) {
    m(i, j) = m(j, i) = 1;
}

template <class T>
void removeedge(DenseMatrix<T>& m, int i, int j) {
    m(i, j) = m(j, i) = 0;
}

/// A tie from i to j. An integer matrix, which the older graph code holds, gets the tie both ways, as its callers
/// expect; every other kind gets the arc alone.
template <class T>
void addtie(DenseMatrix<T>& m, int i, int j) {
    m(i, j) = 1;
    if constexpr (std::same_as<T, int>) m(j, i) = 1;
}

/// Does nothing unless the matrix is square.
template <class T>
void setdiagonal(DenseMatrix<T>& m, double value) {
    if (!m.IsSquare()) return;
    for (int i = 1; i <= m.nr(); ++i) m(i, i) = to_cell<T>(value);
}

// For the fills and replacena, the cells (i, i) are a diagonal in any shape.

template <class T>
void fill(DenseMatrix<T>& m, double value, Diagonal diagonal = Diagonal::included) {
    for_each_cell(m, diagonal, [filler = to_cell<T>(value)](T& cell) { cell = filler; });
}
void fill(tsmat3& m, double value, Diagonal diagonal = Diagonal::included);

template <class T>
void zerofill(DenseMatrix<T>& m) {
    fill(m, 0);
}
inline void zerofill(tsmat3& m, Diagonal diagonal = Diagonal::included) { fill(m, 0, diagonal); }

/// An integer matrix gets zeros.
template <class T>
void nafill(DenseMatrix<T>& m, Diagonal diagonal = Diagonal::included) {
    fill(m, missing, diagonal);
}
inline void nafill(tsmat3& m, Diagonal diagonal = Diagonal::included) { fill(m, missing, diagonal); }

/// Gives the missing cells a value, and returns how many there were.
template <class T>
std::int64_t replacena(DenseMatrix<T>& m, double value, Diagonal diagonal = Diagonal::included) {
    std::int64_t replaced = 0;
    for_each_cell(m, diagonal, [&replaced, filler = to_cell<T>(value)](T& cell) {
        if (!is_missing(cell)) return;
        cell = filler;
        ++replaced;
    });
    return replaced;
}
std::int64_t replacena(tsmat3& m, double value, Diagonal diagonal = Diagonal::included);

/// A copy in which every missing cell is 0.
[[nodiscard]] inline tsmat missing_as_zero(tsmat m) {
    replacena(m, 0);
    return m;
}

// From here on, only a square matrix has a diagonal.

template <class T>
void recodena(DenseMatrix<T>& m, double value, Diagonal diagonal = Diagonal::included) {
    replacena(m, value, if_square(m, diagonal));
}
inline void recodena(tsmat3& m, double value, Diagonal diagonal = Diagonal::included) {
    replacena(m, value, if_square(m, diagonal));
}

/// Gives a new value to the cells that satisfy the comparison, where not_equal is exact. Missing cells take part
/// only if the cut is itself missing.
template <class T>
void recode(DenseMatrix<T>& m, Comparison comparison, double cut, double value, Diagonal diagonal = Diagonal::included);

/// What dichotomize makes of a diagonal cell that is present.
enum class DiagonalValue { zero, missing, then_value, else_value, like_others, unchanged };

struct Dichotomy {
    Comparison comparison = Comparison::greater;
    double cutoff = 0;
    DiagonalValue diagonal = DiagonalValue::like_others;
    double then_value = 1;
    double else_value = 0;
};

/// By default, positive cells become 1 and the others 0. Missing cells stay missing, also on the diagonal.
template <class T>
void dichotomize(DenseMatrix<T>& m, const Dichotomy& rule = {});
void dichotomize(tsmat3& m, const Dichotomy& rule = {});

/// What a cell and its mirror image become: themselves, the larger, the smaller, their mean, their sum.
enum class symtype { sy_none, sy_union, sy_inter, sy_avg, sy_sum };

/// What becomes of a pair of which one cell is missing.
enum class MissingPartner { takes_other_value, makes_both_missing };

/// Does nothing unless the matrix is square. The diagonal stays.
template <class T>
void symmetrize(DenseMatrix<T>& m, symtype method = symtype::sy_union,
                MissingPartner missing_partner = MissingPartner::takes_other_value);

}  // namespace kovalt

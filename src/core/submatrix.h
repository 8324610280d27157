#pragma once

#include "core/matrix3.h"

namespace kovalt {

// Copies of a matrix or of a part of it. Positions may come in any order and may repeat; an empty list takes nothing,
// and a position outside the matrix throws Error.

/// Gives `to` the shape and cells of a matrix of any kind and cell type. Its labels stay. A missing cell becomes 0
/// when it enters an integer matrix from a real one.
template <class T>
void copyval(DenseMatrix<T>& to, const tmat& from) {
    to.allocsize(from.nr(), from.nc());
    if (const auto* same = dynamic_cast<const DenseMatrix<T>*>(&from)) {
        std::ranges::copy(same->cells(), to.cells().begin());
        return;
    }
    std::vector<double> row(from.nc());
    for (int i = 1; i <= from.nr(); ++i) {
        from.getrow(i, row);
        std::ranges::transform(row, to.row(i).begin(), to_cell<T>);
    }
}

/// A copy with another cell type, title and labels included: `converted<double>(m)`.
template <class T>
[[nodiscard]] DenseMatrix<T> converted(const tmat& m) {
    DenseMatrix<T> copy;
    copy.title = m.title;
    copy.copydef(m);
    copyval(copy, m);
    return copy;
}

/// Gives `to`, another matrix than `from`, the cells where the given rows and columns cross. Its labels stay.
template <class T>
void copyvaldsl(DenseMatrix<T>& to, const DenseMatrix<T>& from, const tivec& rows, const tivec& columns) {
    for (const int i : rows) check_index(i, from.nr());
    for (const int j : columns) check_index(j, from.nc());
    to.allocsize(rows.n(), columns.n());
    for (int i = 1; i <= rows.n(); ++i) {
        const auto source = from.row(rows[i]);
        std::ranges::transform(columns, to.row(i).begin(), [&](int j) { return source[j - 1]; });
    }
}

/// The same, where a position 0 gives a row or column of `fill`: the cells of what `from` lacks.
template <class T>
void copyvaldsl(DenseMatrix<T>& to, const DenseMatrix<T>& from, const tivec& rows, const tivec& columns, T fill) {
    for (const int i : rows) {
        if (i != 0) check_index(i, from.nr());
    }
    for (const int j : columns) {
        if (j != 0) check_index(j, from.nc());
    }
    to.allocsize(rows.n(), columns.n());
    for (int i = 1; i <= rows.n(); ++i) {
        const auto target = to.row(i);
        if (rows[i] == 0) {
            std::ranges::fill(target, fill);
            continue;
        }
        const auto source = from.row(rows[i]);
        std::ranges::transform(columns, target.begin(), [&](int j) { return j == 0 ? fill : source[j - 1]; });
    }
}

/// The same for the rows and columns that `from` has selected.
template <class T>
void copyvaldsl(DenseMatrix<T>& to, const DenseMatrix<T>& from) {
    copyvaldsl(to, from, from.selected(Dimension::rows), from.selected(Dimension::columns));
}

/// The given rows and columns with their labels. Title, comments and the dataset's matrices are those of m.
template <class T>
[[nodiscard]] DenseMatrix<T> submatrix(const DenseMatrix<T>& m, const tivec& rows, const tivec& columns) {
    DenseMatrix<T> part;
    part.title = m.title;
    part.copydef(m);
    part.rdvn = m.rdvn.subset(rows);
    part.cdvn = m.cdvn.subset(columns);
    part.rdsl = part.cdsl = tdsl();
    copyvaldsl(part, m, rows, columns);
    return part;
}

/// The given rows, columns and matrices with their labels.
[[nodiscard]] tsmat3 submatrix(const tsmat3& m, const tivec& rows, const tivec& columns, const tivec& matrices);

/// The selected part, in the order of selection.
template <class T>
[[nodiscard]] DenseMatrix<T> copydsl(const DenseMatrix<T>& m) {
    DenseMatrix<T> part;
    part.title = m.title;
    part.copydefdsl(m);
    copyvaldsl(part, m);
    return part;
}
[[nodiscard]] tsmat3 copydsl(const tsmat3& m);

/// Drops the rows and columns that are not selected. The others keep their order, whatever that of the selection.
template <class T>
void keep_selected(DenseMatrix<T>& m) {
    tivec rows = m.selected(Dimension::rows);
    tivec columns = m.selected(Dimension::columns);
    std::ranges::sort(rows);
    std::ranges::sort(columns);
    m = submatrix(m, rows, columns);
}

/// Matrix k of a stack as a matrix of its own, with the title and the row and column labels.
[[nodiscard]] tsmat extractmatrix(const tsmat3& m, int k);
/// The same, taking the matrix's cells out of the stack in place of copying them; the stack keeps its shape.
[[nodiscard]] tsmat takematrix(tsmat3& m, int k);

}  // namespace kovalt

#pragma once

#include "core/columns.h"
#include "core/sorting.h"
#include "core/submatrix.h"

namespace kovalt {

// Moving, removing and appending whole rows and columns. Labels go along unless a routine says otherwise.

/// Row i becomes the old row order[i]. The labels stay where they are.
template <class T>
void reorderrows(DenseMatrix<T>& m, const tivec& order) {
    const DenseMatrix<T> old = m;
    copyvaldsl(m, old, order, one2n(old.nc()));
}

/// Column j becomes the old column order[j]. The labels stay where they are.
template <class T>
void reordercols(DenseMatrix<T>& m, const tivec& order) {
    const DenseMatrix<T> old = m;
    copyvaldsl(m, old, one2n(old.nr()), order);
}

/// Row i becomes the old row order[i], label and all.
template <class T>
void permute_rows(DenseMatrix<T>& m, const tivec& order) {
    reorderrows(m, order);
    m.rdvn = m.rdvn.subset(order);
}

template <class T>
void permute_columns(DenseMatrix<T>& m, const tivec& order) {
    reordercols(m, order);
    m.cdvn = m.cdvn.subset(order);
}

/// The labels stay where they are.
template <class T>
void swaprows(DenseMatrix<T>& m, int a, int b) {
    if (a != b) std::ranges::swap_ranges(m.row(a), m.row(b));
}

template <class T>
void swapcols(DenseMatrix<T>& m, int a, int b) {
    for (int i = 1; i <= m.nr(); ++i) std::swap(m(i, a), m(i, b));
    swap_labels(m.cdvn, a, b);
}

template <class T>
void reversecols(DenseMatrix<T>& m) {
    for (int i = 1; i <= m.nr(); ++i) std::ranges::reverse(m.row(i));
    m.cdvn = m.cdvn.subset(one2n(m.nc()));
    std::ranges::reverse(m.cdvn);
}

/// The order of `count` lines by their labels as texts; by their numbers if they have no labels.
tivec label_order(const tstrvec& labels, int count, Order order);

template <class T>
void sortrowsbylabel(DenseMatrix<T>& m, Order order = Order::ascending) {
    permute_rows(m, label_order(m.rdvn, m.nr(), order));
}

template <class T>
void sortcolsbylabel(DenseMatrix<T>& m, Order order = Order::ascending) {
    permute_columns(m, label_order(m.cdvn, m.nc(), order));
}

/// The attribute has a value for each row.
template <class T, class Key>
void sortrowsbyattribute(DenseMatrix<T>& m, const tvec<Key>& attribute, Order order = Order::ascending) {
    permute_rows(m, sort_order(copydsl(attribute, one2n(m.nr())), order));
}

/// Column 0 stands for the row labels.
template <class T>
void sortrowsbycol(DenseMatrix<T>& m, int j, Order order = Order::ascending) {
    if (j == 0) return sortrowsbylabel(m, order);
    sortrowsbyattribute(m, extractcolumn<T>(m, j), order);
}

template <class T>
void deleterow(DenseMatrix<T>& m, int i) {
    check_index(i, m.nr());
    for (int below = i + 1; below <= m.nr(); ++below) std::ranges::copy(m.row(below), m.row(below - 1).begin());
    m.reallocsize(m.nr() - 1, m.nc());
    DeleteJth(m.rdvn, i);
}

template <class T>
void deletecol(DenseMatrix<T>& m, int j) {
    check_index(j, m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        const auto row = m.row(i);
        std::copy(row.begin() + j, row.end(), row.begin() + (j - 1));
    }
    m.reallocsize(m.nr(), m.nc() - 1);
    DeleteJth(m.cdvn, j);
}

/// Appends the rows of another matrix, which has at least as many columns.
template <class T>
void appendrows(DenseMatrix<T>& m, const tmat& below) {
    const int above = m.nr();
    const int added = below.nr();
    m.reallocsize(above + added, m.nc());
    for (int i = 1; i <= added; ++i) {
        for (int j = 1; j <= m.nc(); ++j) m(above + i, j) = convert_cell<T>(below.fget(i, j));
        safesetvalue(m.rdvn, above + i, below.rdvn.labelget(i));
    }
}

}  // namespace kovalt

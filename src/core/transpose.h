#pragma once

#include "core/cell_loops.h"
#include "core/matrix3.h"

namespace kovalt {

// Labels and selections follow their dimension. The title stays, except where a routine says that it marks it.

/// "Transpose of " + title; "Transpose" for an empty one.
std::string transposed_title(const std::string& title);

/// Gives `to`, another matrix than `from`, the transposed shape and cells. Its labels stay.
template <class T>
void copyvaltransposed(DenseMatrix<T>& to, const DenseMatrix<T>& from) {
    to.allocsize(from.nc(), from.nr());
    for (int top = 1; top <= to.nr(); top += tile_side) {
        const int bottom = std::min(top + tile_side - 1, to.nr());
        for (int left = 1; left <= to.nc(); left += tile_side) {
            const int right = std::min(left + tile_side - 1, to.nc());
            for (int i = top; i <= bottom; ++i) {
                for (int j = left; j <= right; ++j) to(i, j) = from(j, i);
            }
        }
    }
}

template <class T>
[[nodiscard]] DenseMatrix<T> transposeof(const DenseMatrix<T>& m) {
    DenseMatrix<T> t;
    t.title = m.title;
    t.copydeftransposed(m);
    copyvaltransposed(t, m);
    return t;
}

/// Needs no second matrix if this one is square.
template <class T>
void transpose(DenseMatrix<T>& m) {
    if (!m.IsSquare()) {
        m = transposeof(m);
        return;
    }
    for_each_mirrored_pair(m, [](T& below, T& above) { std::swap(below, above); });
    std::swap(m.rdvn, m.cdvn);
    std::swap(m.rdsl, m.cdsl);
}

/// Transposes every matrix of the stack, and marks the title.
void transpose(tsmat3& m);

/// Throws Error "Not square" unless it is.
void check_square(const tmat& m);

/// Transposes a matrix that must be square, and marks the title.
template <class T>
void transposesquarematrix(DenseMatrix<T>& m) {
    check_square(m);
    transpose(m);
    m.title = transposed_title(m.title);
}

}  // namespace kovalt

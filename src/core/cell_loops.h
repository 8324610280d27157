#pragma once

#include <algorithm>

#include "core/matrix_base.h"

namespace kovalt {

/// The usual rule for diagonals: only a square matrix has one to exclude.
inline Diagonal if_square(const tmat& m, Diagonal diagonal) { return m.IsSquare() ? diagonal : Diagonal::included; }

/// Calls visit(value) along row or column i, whose i-th value is the diagonal one.
template <class T, class Visit>
void for_each_in_line(std::span<T> line, int i, Diagonal diagonal, Visit&& visit) {
    const auto before = static_cast<std::size_t>(i - 1);
    if (diagonal == Diagonal::excluded && before < line.size()) {
        for (T& value : line.first(before)) visit(value);
        line = line.subspan(before + 1);
    }
    for (T& value : line) visit(value);
}

/// Calls visit(cell) for the cells of a dense matrix, row by row. Here the cells (i, i) are a diagonal in any shape.
template <class Matrix, class Visit>
void for_each_cell(Matrix& m, Diagonal diagonal, Visit visit) {
    for (int i = 1; i <= m.nr(); ++i) for_each_in_line(m.row(i), i, diagonal, visit);
}

/// Calls visit(i, row) with each row of any kind of matrix as reals.
template <class Visit>
void for_each_real_row(const tmat& m, Visit visit) {
    std::vector<double> row(m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        m.getrow(i, row);
        visit(i, std::span<const double>(row));
    }
}

/// The side of the tiles in which a matrix is walked along rows and columns at once, so that both stay in the cache.
inline constexpr int tile_side = 32;

/// Whether holds(m(i, j), m(j, i)) for all i > j of a square dense matrix. The order of the calls is unspecified.
template <class Matrix, class Predicate>
bool all_mirrored_pairs(Matrix& m, Predicate holds) {
    const int n = m.nr();
    for (int top = 1; top <= n; top += tile_side) {
        const int bottom = std::min(top + tile_side - 1, n);
        for (int left = 1; left <= top; left += tile_side) {
            for (int i = top; i <= bottom; ++i) {
                const int end = std::min(left + tile_side, i);
                for (int j = left; j < end; ++j) {
                    if (!holds(m(i, j), m(j, i))) return false;
                }
            }
        }
    }
    return true;
}

/// Calls visit(m(i, j), m(j, i)) for all i > j of a square dense matrix, in an unspecified order.
template <class Matrix, class Visit>
void for_each_mirrored_pair(Matrix& m, Visit visit) {
    all_mirrored_pairs(m, [&](auto& below, auto& above) {
        visit(below, above);
        return true;
    });
}

}  // namespace kovalt

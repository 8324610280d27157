/*
 * Finds the range of valid cells and reverses a matrix within a given range. The range must be
 * taken first, from one matrix or from all levels, because reverse_values overwrites the cells it
 * would be read from.
 */
#include "core/reversal.h"

#include "core/cell_conversion.h"

namespace kovalt {

ValueRange value_range(const tsmat& m, Diagonal diagonal) {
    const bool skip_diagonal = diagonal == Diagonal::excluded && m.nr() == m.nc();
    ValueRange range;
    for (int i = 1; i <= m.nr(); ++i) {
        const auto row = m.row(i);
        for (int j = 1; j <= m.nc(); ++j) {
            if (!(skip_diagonal && i == j)) range.add(row[j - 1]);
        }
    }
    return range;
}

ValueRange value_range(const tsmat3& m) {
    ValueRange range;
    for (const tsmat& level : m.levels()) {
        for (const float x : level.cells()) range.add(x);
    }
    return range;
}

void reverse_values(tsmat& m, const ValueRange& range, ReversedDiagonal diagonal) {
    for (int i = 1; i <= m.nr(); ++i) {
        const auto row = m.row(i);
        for (int j = 1; j <= m.nc(); ++j) {
            float& cell = row[j - 1];
            if (i == j) {
                if (diagonal == ReversedDiagonal::zero) cell = 0;
                if (diagonal == ReversedDiagonal::missing) cell = missing_as<float>;
            }
            // Within 1 to 5, a cell of 2 becomes 5 - 2 + 1 = 4. The second condition keeps a
            // diagonal cell just set to 0 from being reversed as well.
            if (!is_missing(cell) && (i != j || diagonal == ReversedDiagonal::reversed))
                cell = to_cell<float>(range.reversed(cell));
        }
    }
}

}  // namespace kovalt

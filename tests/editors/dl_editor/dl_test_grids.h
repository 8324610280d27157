/*
 * Builds small string grids from rows of texts for the label tests.
 */
#pragma once

#include <vector>

#include "support/datasets.h"
#include "table/string_table.h"

namespace kovalt::test {

/// A grid of these rows, as wide as the widest.
inline tstringdb grid_of(const std::vector<Texts>& rows) {
    tstringdb grid;
    std::size_t columns = 1;
    for (const Texts& row : rows) columns = std::max(columns, row.size());
    // At least one row and one column, so an empty list gives a single blank cell.
    grid.setrowcount(std::max<int>(1, static_cast<int>(rows.size())));
    grid.setcolcount(static_cast<int>(columns));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // setvalue takes the column first; short rows leave their remaining cells unset.
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.setvalue(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    }
    return grid;
}

}  // namespace kovalt::test

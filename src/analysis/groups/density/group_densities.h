#pragma once

#include "core/matrix.h"

namespace kovalt {

/// Ties within and between groups: the cells of a block are those whose row is in row group a and whose column is
/// in column group b. A group of 0 leaves its row or column out; missing cells never count, nor do the cells (i, i)
/// unless the diagonal is included.
struct GroupDensities {
    /// Row groups by column groups; an empty block is missing in all three.
    tsmat sums;
    tsmat densities;
    /// Of the population.
    tsmat deviations;
    /// The product-moment correlation of each counted cell with its block's density; missing when undefined.
    float autocorrelation = 0;
    /// Some counted cell is neither 0 nor 1.
    bool valued = false;
};

/// Two passes over the cells, which skip zeros.
[[nodiscard]] GroupDensities group_densities(const tsmat& data, const tivec& row_groups, const tivec& column_groups,
                                             int kr, int kc, bool include_diagonal);

}  // namespace kovalt

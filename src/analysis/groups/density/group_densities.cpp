/*
 * Sums the cells of a matrix by pairs of groups and derives the totals, means, deviations and
 * correlation from those sums. A separate scan tells whether the ties have strengths other than 0
 * and 1.
 */
#include "analysis/groups/density/group_densities.h"

#include "core/nonzero_cells.h"
#include "numeric/blocks/block_density.h"

namespace kovalt {
namespace {

bool has_valued_cell(const tsmat& data, const tivec& row_groups, const tivec& column_groups, bool include_diagonal) {
    for (int i = 1; i <= data.nr(); ++i) {
        if (row_groups[i] == 0) continue;
        bool valued = false;
        for_each_nonzero(data.row(i), [&](int j, float x) {
            // Applies the same exclusions as the sums: diagonal, group 0 and missing cells. Zeros
            // are never visited and could not make the data valued.
            if ((i == j && !include_diagonal) || column_groups[j] == 0 || is_missing(x)) return;
            valued = valued || x != 1;
        });
        // The scan ends after the first row with such a cell.
        if (valued) return true;
    }
    return false;
}

}  // namespace

GroupDensities group_densities(const tsmat& data, const tivec& row_groups, const tivec& column_groups, int kr, int kc,
                               bool include_diagonal) {
    const BlockSums blocks = block_sums(data, row_groups, column_groups, kr, kc, {include_diagonal, true});
    const auto absent = static_cast<float>(missing);
    GroupDensities result{block_totals(blocks, absent), block_means(blocks), block_deviations(blocks), 0,
                          has_valued_cell(data, row_groups, column_groups, include_diagonal)};
    // The correlation compares cells with block densities, so these must be filled in first.
    result.autocorrelation = BlockSumsImageCorrelation(blocks, result.densities, absent);
    return result;
}

}  // namespace kovalt

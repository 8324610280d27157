#pragma once

#include "core/matrix3.h"

namespace kovalt {

// A cognitive social structure holds one square matrix per respondent: matrix k is respondent k's perception of the
// ties among all n nodes. Its aggregates follow "Cognitive social structures" (Social Networks 9, 1987).

/// For each node, the number of the matrix that holds its own perception, 0 if it has none. By position node i has
/// matrix i, if there is one; by name, the first matrix labelled as the node's row is.
[[nodiscard]] tivec css_respondents(const tsmat3& css, bool by_name);

/// The five locally aggregated structures, which read cell (i, j) from the perceptions of i, of j, or of both, and the
/// mean of all perceptions.
enum class CssAggregate { row_las, column_las, intersection_las, union_las, median_las, global };

/// The n x n "true" network. Where a cell comes from two respondents, a missing value gives way to the other one; a
/// node without a matrix leaves missing every cell that it would take part in, except in the global mean. The diagonal
/// is treated like the other cells. Costs n^2 for the locally aggregated structures and n^2 for each respondent for the
/// global mean.
[[nodiscard]] tsmat aggregate_css(const tsmat3& css, const tivec& respondents, CssAggregate method);

/// Where respondent i's perception is held against the aggregate: not in the cells that the method took from it.
[[nodiscard]] bool css_cell_scored(CssAggregate method, int respondent_node, int i, int j);

}  // namespace kovalt

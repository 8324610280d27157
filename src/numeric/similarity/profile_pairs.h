#pragma once

#include "core/matrix.h"
#include "numeric/similarity/profile_measures.h"

namespace kovalt {

/// Cell (i, j) is the measure of rows i and j of m, over all its columns. The measure is taken once for each pair and
/// the diagonal, and mirrored, so it must not depend on the order of the two. A not-a-number cell counts as missing.
/// No labels.
///
/// Costs n (n + 1) / 2 measures of c positions for n rows of c columns. For 0/1 data without missing cells the
/// measures that count co-memberships (cross-products and -minimums, matches, positive matches, the identity
/// coefficient, the largest cross-minimum, the overlap over the smaller total and Bonacich's) go by bit rows, 64
/// positions a word, with the same results.
[[nodiscard]] tsmat row_pair_matrix(const tsmat& m, ProfileMeasure measure);

}  // namespace kovalt

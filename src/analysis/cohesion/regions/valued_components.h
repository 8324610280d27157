#pragma once

#include "core/matrix.h"

namespace kovalt {

/// How a cell x is compared with a cut-off v; "equal" means within 1E-4.
enum class CutOff { greater, greater_or_equal, equal, less_or_equal, less, not_equal };

/// The components of the ties that pass the comparison with each distinct present value, the diagonal's included: a
/// column for each cut-off whose partition differs from the last one stored, labelled with the cut-off's value and
/// holding the strong components numbered by their lowest nodes. The cut-offs run from the highest down, but from
/// the lowest up for "less" and "not equal". A missing cell is neither a cut-off nor a tie. The labels give whole
/// values no decimals and others the fewest, from one, that tell all labels apart.
///
/// Where the data are symmetric and each cut-off only adds ties, the ties are merged by union-find in one pass:
/// O(n² + t log t) for t cells other than 0. Otherwise every cut-off costs a search of the n² cells.
[[nodiscard]] timat ValuedComponentPartitions(const tsmat& m, CutOff operation);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"
#include "core/matrix3.h"

// Which nodes of a network to keep when it is pruned by its ties. A tie is a valid cell above 0 off the diagonal: a
// missing cell joins no one, so a non-respondent's row hides no isolate and no pendant.

namespace kovalt {

/// The nodes with a tie, sent or received, in any matrix of a square stack, ascending. O(n^2 m).
[[nodiscard]] tivec non_isolates(const tsmat3& network);

/// The members of the largest weak component, ascending; of equal ones, that of the lowest node. Empty for no nodes.
/// O(n^2) to read the cells, then O(n + ties).
[[nodiscard]] tivec main_component(const tsmat& network);

/// The nodes left when pendants (an out-degree of 1 among the nodes left) are removed pass by pass, all of one pass's
/// together, until none is left. Isolates stay. Degrees are counted once and lowered as nodes go: O(n^2) to read the
/// cells, then O(n + ties).
[[nodiscard]] tivec without_pendants(const tsmat& network);

}  // namespace kovalt

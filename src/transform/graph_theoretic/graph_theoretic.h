#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// The square matrix of the bipartite graph of a 2-mode matrix: the rows, then the columns, as nodes. The input's
/// cells tie rows to columns; ties within a mode are `fill`, as are those from columns back to rows unless
/// `symmetric`, which makes them the transpose. Labels are the prefixed labels, or numbers, of rows then columns.
[[nodiscard]] tsmat bipartite(const tsmat& x, float fill, bool symmetric, const std::string& row_prefix,
                              const std::string& column_prefix);

/// The ties of a square matrix, as (a, b): directed, every cell above 0 in row order; undirected, every pair with a
/// cell above 0 either way, its larger node first, ordered by that node and then the other. Self-ties only if
/// `loops`. O(n^2); the waiting window's gauge follows the rows, and STOP throws.
[[nodiscard]] std::vector<std::pair<int, int>> tie_list(const timat& x, bool directed, bool loops);

/// The distinct valid values of a square matrix off the diagonal (on it too with `loops`), ascending, zeros only if
/// they count. One sort.
[[nodiscard]] std::vector<float> distinct_values(const tsmat& x, bool loops, bool zeros_count);

}  // namespace kovalt

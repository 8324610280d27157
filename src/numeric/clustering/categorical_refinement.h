#pragma once

#include <vector>

#include "core/matrix.h"
#include "core/matrix3.h"

namespace kovalt {

// Regular and exact equivalence of categorical ties ("Two algorithms for computing regular equivalence", Social
// Networks 15, 1993): the ties of every pair over all relations and both directions are coded as bundles, and a
// partition of the nodes is refined until nodes in one class have alters of the same bundle codes in the same classes.

struct BundleCodes {
    /// The code of each ordered pair, the diagonal included: 0 for no tie in any relation, else 1..distinct in the
    /// order in which the bundles first appear, row by row.
    timat codes;
    int distinct = 0;
};

/// Two pairs get one code exactly when their cells (i, j) and (j, i) are equal in every relation. Costs one hashed
/// look-up per cell and relation.
[[nodiscard]] BundleCodes BuildBundleCodes(const tsmat3& relations);

enum class AlterMatch {
    /// Regular: the same set of classes among the alters of each code.
    class_sets,
    /// Exact: the same number of alters in each class for each code.
    class_counts,
};

/// The levels of the refinement, the starting classes first: each level splits the classes of the one before by
/// the alters of their members, and names each new class after its lowest member. The last level is the first in
/// which nothing splits. A pass groups the nodes by hashed signatures in O(n^2 + n log n).
[[nodiscard]] std::vector<tivec> refine_by_alters(const timat& codes, const tivec& start, AlterMatch match);

}  // namespace kovalt

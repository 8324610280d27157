#pragma once

#include <cstdint>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Five measures of how alike two networks are, each judged by relabelling the nodes of the observed network while the
// structure stays ("Quadratic assignment as a general data analysis strategy", British Journal of Mathematical and
// Statistical Psychology 29, 1976).

/// Rows, in order: the average cross-product, the share of exact matches, the Jaccard coefficient and Goodman and
/// Kruskal's gamma of the presence table (a cell is present unless it is exactly 0), and the number of mismatches.
/// Columns: "Value", "Signif", "Avg", "SD", "P(Large)", "P(Small)", "NPerm".
///
/// The observed arrangement is the first of `arrangements`; the others are drawn by swap_each_with_any_once_seeded
/// from the generator, which the caller seeds, and STOP keeps those drawn. Avg and SD (of the population) are over
/// every arrangement with a value, the observed included; the proportions count the observed one too, and are missing,
/// with Signif, when the observed measure is. Signif is the tail below for a negative value and for the mismatches.
/// Pairs with a missing cell are left out. O(arrangements x cells).
[[nodiscard]] tsmat older_qap_measures(const tsmat& structure, const tsmat& observed, Diagonal diagonal,
                                       int arrangements, SystemGenerator& generator = system_generator);

struct ObservedCorrelation {
    /// 0 when one of the matrices is constant, 1 when both are; missing without a pair.
    double r = missing;
    /// The sum of the products of the pairs.
    double hubert_gamma = 0;
    std::int64_t missing_pairs = 0;
};

/// Over the pairs in which neither cell is missing; the diagonal of square matrices only if it is included.
[[nodiscard]] ObservedCorrelation ObservedMatrixCorrelation(const tsmat& structure, const tsmat& observed,
                                                            Diagonal diagonal);

}  // namespace kovalt

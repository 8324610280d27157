#pragma once

#include <vector>

#include "analysis/hypotheses/regression/mrqap_results.h"
#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Multiple regression of one network on others, cell by cell, tested by relabelling the nodes of the independents
// against those of the dependent ("Predicting with networks: nonparametric multiple regression analysis of dyadic
// data", Social Networks 10, 1988).

/// Square matrices of one size.
struct DyadicModel {
    tsmat dependent;
    std::vector<tsmat> independents;
    Diagonal diagonal = Diagonal::excluded;
};

/// 1 where no independent is missing, except on an excluded diagonal.
[[nodiscard]] tbmat valid_cells(const DyadicModel& model);

struct YPermutationResults : MrqapResults {
    /// Permutations that left fewer than three observations.
    int skipped = 0;
};

/// Each regression takes the cells that its permutation leaves complete. Proportions are of the permutations
/// performed, which STOP cuts short; they draw from `generator`, and the seed 0 makes
/// each of them the identity. An independent that the others determine over the observations is not tested. Throws
/// Error for fewer than three observations and for a constant dependent.
///
/// A permutation costs O(cells x independents), and O(cells x independents^2) if any cell is missing.
[[nodiscard]] YPermutationResults mrqap_by_y_permutation(const DyadicModel& model, int permutations, int seed,
                                                         SystemGenerator& generator = system_generator);

/// The dependent with each observation replaced by its prediction. An excluded diagonal stays as it is; other cells
/// that were no observation are missing. It takes the model's dependent, so that a large network is not held twice.
[[nodiscard]] tsmat ComputeExpectedValues(DyadicModel model, const MrqapResults& results);

}  // namespace kovalt

#pragma once

#include "analysis/hypotheses/regression/y_permutation.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {

// Multiple regression QAP that tests each coefficient by relabelling the part of its independent that the others do
// not explain ("Sensitivity of MRQAP tests to collinearity and autocorrelation conditions", Psychometrika 72, 2007).

enum class Partialling {
    /// The residual of the independent is tested against the dependent's own residual on the other independents.
    full,
    /// The residual of the independent is tested against the dependent itself.
    semi
};

/// Gives each missing cell off the diagonal the mean of the present cells of its matrix off the diagonal; the
/// dependent's diagonal takes part in its mean when it is included. Throws Error for a matrix with no present cell.
void fill_with_means(DyadicModel& model);

struct PartiallingResults : MrqapResults {
    /// The prediction in each cell off the diagonal; the diagonal is 0.
    [[nodiscard]] tsmat take_expected();

    /// Where the predictions of sparse networks are listed, as the cells that depart from the intercept, the matrix
    /// has no cells of its own until take_expected sets them out, so that the networks can be let go first.
    tsmat expected;
    std::optional<StoredCells> expected_cells;
};

/// Fits the cells off the diagonal of a model with no missing cell. R-square is tested by a QAP of the dependent
/// against its predictions, then each coefficient in turn; the tests draw one after another from `generator`,
/// seeded once. Each proportion is (count + 1) / (permutations + 1), a tie counting in both tails. An independent that
/// the others determine is not tested, and the tests after it draw as they would after its test.
///
/// O(cells x independents^2) for the fits, and O(permutations x cells) for each of the independents + 1 tests.
[[nodiscard]] PartiallingResults mrqap_by_partialling(const DyadicModel& model, Partialling method, int permutations,
                                                      int seed, SystemGenerator& generator = system_generator);

}  // namespace kovalt

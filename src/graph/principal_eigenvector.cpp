/*
 * Symmetrizes the tie weights, decomposes them and returns the leading eigenvector with the
 * spectrum; weights without values give an empty result.
 */
#include "graph/principal_eigenvector.h"

#include "core/columns.h"
#include "core/recode.h"
#include "graph/tie_weights.h"
#include "numeric/linear/symmetric_eigen.h"

namespace kovalt {

EigenvectorScores principal_eigenvector(tsmat network, ScoreSigns signs) {
    tsmat weights = tie_weights(std::move(network));
    if (!weights.hasval()) return {};
    symmetrize(weights);
    const SymmetricEigen decomposition = SymmetricEigenDecompose(std::move(weights), Eigenvectors::leading);
    tsvec scores = extractcolumn(decomposition.vectors, 1);
    // An eigenvector times -1 is one too, so the sign has to be chosen.
    if (signs == ScoreSigns::positive) make_sum_positive(scores);
    return {std::move(scores), decomposition.values[1], decomposition.values};
}

}  // namespace kovalt

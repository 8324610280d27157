/*
 * Stores the left and right singular vectors of a network side by side, one matrix per dimension.
 */
#include "analysis/centrality/spectral/hubs_authorities.h"

#include "core/columns.h"
#include "core/recode.h"
#include "numeric/linear/singular_vectors.h"

namespace kovalt {

tsmat3 hubs_and_authorities(const tsmat& network, int dimensions) {
    // For four nodes, a request for 10 dimensions gives 4 matrices and a request for 0 gives 1.
    tsmat3 scores(network.nr(), 2, std::max(std::min(dimensions, network.nr()), 1));
    scores.rdvn = network.rdvn;
    scores.cdvn = {"Hub", "Authority"};
    Svd factors = SingularValueDecompose(missing_as_zero(network));
    SortSvdFactors(factors);
    for (int k = 1; k <= std::min(scores.nm(), factors.rank); ++k) {
        storecol(scores.level(k), 1, extractcolumn(factors.u, k));
        storecol(scores.level(k), 2, extractcolumn(factors.v, k));
    }
    return scores;
}

}  // namespace kovalt

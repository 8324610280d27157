#include "analysis/centrality/spectral/eigenvector.h"

#include "core/recode.h"
#include "core/vector_edits.h"
#include "graph/centralization.h"
#include "numeric/linear/power_iteration.h"

namespace kovalt {

Symmetrization symmetrize_for_eigenvector(tsmat& network) {
    Symmetrization found;
    for_each_mirrored_pair(network, [&](float& below, float& above) {
        if (is_missing(below) || is_missing(above)) below = above = missing_as<float>;
        found.was_asymmetric |= below != above;
        below = above = std::max(below, above);
    });
    found.had_missing = replacena(network, 0) > 0;
    return found;
}

IteratedEigenvector iterated_eigenvector(tsmat network, ScoreSigns signs) {
    constexpr int limit = 300;
    SparseRows ties(network);
    network = tsmat();
    PrincipalEigenvector principal = PowerEigenvector(ties, limit);
    if (principal.reached_limit) {
        // On a bipartite network the iteration swings, as -lambda is an eigenvalue too. The shift takes that one to 0
        // and keeps every eigenvector.
        ties.add_to_diagonal(principal.lambda);
        principal = PowerEigenvector(ties, limit);
    }
    tsvec scores = to_vector<float>(principal.vector);
    if (signs == ScoreSigns::positive) make_sum_positive(scores);
    return {std::move(scores), !principal.reached_limit};
}

std::optional<double> eigenvector_centralization(const tsvec& scores) {
    const double n = scores.n();
    if (n < 3) return std::nullopt;
    const double star_leaf_score = std::sqrt(1 / (2 * (n - 1)));
    return 100 * shortfall_from_largest(scores) / ((n - 1) * (star_centre_score - star_leaf_score));
}

}  // namespace kovalt

/*
 * Scores each node by its ties, every one divided by the degree of the node at its other end. The
 * row and column sums must be complete before any tie can be divided, so they are taken first. A
 * single pass over the cells then fills both directions.
 */
#include "analysis/centrality/degree/inverse_weighted_degree.h"

#include <algorithm>

#include "base/arithmetic.h"
#include "core/marginals.h"

namespace kovalt {

InverseWeightedDegrees inverse_weighted_degrees(const tsmat& network, Scaling scaling) {
    const int n = network.nr();
    const Marginals degrees = getmarginals(network, Diagonal::excluded);
    InverseWeightedDegrees scores{tdvec(n), tdvec(n)};
    double largest_tie = -INFINITY;
    for (int sender = 1; sender <= n; ++sender) {
        for (int receiver = 1; receiver <= n; ++receiver) {
            if (sender == receiver) continue;
            const double tie = zero_if_missing(network(sender, receiver));
            // Taken before zero ties are skipped, so absent and missing ties count as 0 in the
            // maximum.
            largest_tie = std::max(largest_tie, tie);
            if (tie == 0) continue;
            // A tie of 2 to a receiver whose in-degree is 8 adds 0.25 to the sender. Positive and
            // negative ties can cancel to a degree of 0, and nothing is added then.
            if (!SameValue(degrees.columns[receiver], 0)) scores.out[sender] += tie / degrees.columns[receiver];
            if (!SameValue(degrees.rows[sender], 0)) scores.in[receiver] += tie / degrees.rows[sender];
        }
    }
    if (scaling == Scaling::normalized) {
        // A lone node has no others to share its degree among: its normalized scores are missing.
        const auto normalize = [&](double& score) { score = n > 1 ? largest_tie * score / (n - 1) : missing; };
        std::ranges::for_each(scores.out, normalize);
        std::ranges::for_each(scores.in, normalize);
    }
    return scores;
}

}  // namespace kovalt

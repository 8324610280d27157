#include "analysis/centrality/degree/inverse_weighted_degree.h"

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
            largest_tie = std::max(largest_tie, tie);
            if (tie == 0) continue;
            if (!SameValue(degrees.columns[receiver], 0)) scores.out[sender] += tie / degrees.columns[receiver];
            if (!SameValue(degrees.rows[sender], 0)) scores.in[receiver] += tie / degrees.rows[sender];
        }
    }
    if (scaling == Scaling::normalized) {
        for (double& score : scores.out) score = largest_tie * score / (n - 1);
        for (double& score : scores.in) score = largest_tie * score / (n - 1);
    }
    return scores;
}

}  // namespace kovalt

/*
 * Turns positive and negative ties into one signed matrix, derives a beta from it and computes
 * centrality scores. The signed matrix has to come first, because pn_beta reads its size and row
 * sums and pn_scores takes both it and the beta. Nothing is kept between the calls.
 */
#include "analysis/centrality/spectral/pn_centrality.h"

#include "core/marginals.h"
#include "core/transpose.h"
#include "graph/beta_centrality.h"

namespace kovalt {
namespace {

double reciprocal_of_beta(const tsmat& network, BetaRule rule, double weight) {
    const double others = network.nr() - 1;
    if (rule == BetaRule::nodes) return others;
    if (rule == BetaRule::weighted_nodes) return weight * others;
    // The search starts from 0, so a negative row sum cannot win. Row sums of 3, -5 and 1 give 3,
    // hence a beta of 1/3; if none is above 0 the result is 0 and the division in pn_beta gives
    // infinity.
    double largest = 0;
    for (const double degree : getmarginals(network).rows) largest = std::max(largest, degree);
    return largest;
}

}  // namespace

tsmat signed_network(tsmat positive, const tsmat& negative, double weight) {
    std::ranges::transform(positive.cells(), negative.cells(), positive.cells().begin(), [weight](float p, float q) {
        return static_cast<float>(zero_if_missing(p) - std::abs(weight * zero_if_missing(q)));
    });
    return positive;
}

double pn_beta(const tsmat& network, BetaRule rule, double weight) {
    const bool has_ties = std::ranges::any_of(network.cells(), [](float x) { return x != 0; });
    return has_ties ? 1 / reciprocal_of_beta(network, rule, weight) : 0;
}

std::vector<tdvec> pn_scores(const tsmat& network, double beta, PnModel model) {
    // A beta that divides by zero gives no scores: they are missing.
    if (!std::isfinite(beta)) return std::vector(model == PnModel::directed ? 2 : 1, tdvec(network.nr(), missing));
    if (model == PnModel::undirected) return {katz_scores(network, beta)};
    return {alternating_katz_scores(network, beta), alternating_katz_scores(transposeof(network), beta)};
}

}  // namespace kovalt

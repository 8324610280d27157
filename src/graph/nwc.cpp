/*
 * Scores nodes by what is left of a starting value once the weighted standing of their partners is
 * taken off. One pass makes two matrix-vector products, one for row and one for column scores; the
 * passes differ in the start, the rate and the previous vector that stands for the partners. The
 * NWC passes first divide previous scores by the partner's total, while the Katz functions replace
 * repeated passes by a direct call.
 */
#include "graph/nwc.h"

#include "core/marginals.h"
#include "core/transpose.h"
#include "graph/beta_centrality.h"
#include "graph/tie_weights.h"

namespace kovalt {
namespace {

/// A lone node has no partners, and loses nothing.
double per_partner(const tmat& network) { return network.calcn() > 1 ? 1.0 / (network.calcn() - 1) : 0; }

/// start - rate * the sum of each node's ties times the standing of their other ends.
NwcScores subtract_ties(double start, double rate, const tsmat& weights, const tdvec& of_senders,
                        const tdvec& of_receivers) {
    NwcScores scores{MatrixVectorProduct(weights, of_receivers), VectorMatrixProduct(of_senders, weights)};
    for (double& x : scores.rows) x = start - rate * x;
    for (double& x : scores.columns) x = start - rate * x;
    return scores;
}

tdvec per_unit_of(tdvec totals, const tdvec& scores) {
    // A total of 0 gives 0 rather than a division by zero.
    for (int i = 1; i <= totals.n(); ++i) totals[i] = totals[i] != 0 ? scores.at(i) / totals[i] : 0;
    return totals;
}

NwcScores subtract_shares(double start, const tsmat& network, const NwcScores& previous, Scaling scaling) {
    tsmat weights = tie_weights(network);
    const Marginals totals = getmarginals(weights, Diagonal::excluded);
    // This comes after the totals, so a negative weight still counts in them. With a receiver's
    // total of 4 and score of 0.5, a tie of 2 costs 2 * 0.5 / 4 = 0.25 before the rate.
    for (float& x : weights.cells()) x = std::max(x, 0.0f);
    return subtract_ties(start, scaling == Scaling::normalized ? per_partner(network) : 1, weights,
                         per_unit_of(totals.rows, previous.rows), per_unit_of(totals.columns, previous.columns));
}

}  // namespace

NwcScores NwcInitialScores(const tsmat& network, Scaling scaling) {
    const tdvec ones(network.calcn(), 1);
    // Among five nodes the plain scores start from 4; the normalized ones start from 1 and lose a
    // quarter as much, so they are the plain ones over 4.
    return subtract_shares(scaling == Scaling::normalized ? 1 : network.calcn() - 1, network, {ones, ones}, scaling);
}

NwcScores NwcIterate(const tsmat& network, const NwcScores& previous, Scaling scaling) {
    return subtract_shares(1, network, previous, scaling);
}

NwcScores NwciIterateSame(const tsmat& network, const NwcScores& previous) {
    // Crossed on purpose: the third argument feeds the column scores and the fourth the row
    // scores, so here rows build on rows.
    return subtract_ties(1, per_partner(network), tie_weights(network), previous.columns, previous.rows);
}

NwcScores NwciIterateOpp(const tsmat& network, const NwcScores& previous) {
    return subtract_ties(1, per_partner(network), tie_weights(network), previous.rows, previous.columns);
}

// At the fixed point x = 1 - rate * (weights times x), which is a Katz score whose beta is -rate.
tdvec NwciKatzScores(const tsmat& network) { return katz_scores(network, -per_partner(network)); }

NwcScores NwciKatzRowColumnScores(const tsmat& network) {
    const double beta = -per_partner(network);
    return {alternating_katz_scores(network, beta), alternating_katz_scores(transposeof(network), beta)};
}

}  // namespace kovalt

/*
 * Spreads given scores through a network until the scores of the remaining nodes settle. Ties are
 * first turned into weights and, if asked, into shares of a total; each pass then multiplies the
 * scores by that matrix and puts the given ones back. The two public functions differ only in what
 * they do to the free scores between these steps.
 */
#include "graph/alignment.h"

#include "core/marginals.h"
#include "core/vector_math.h"
#include "graph/tie_weights.h"
#include "numeric/linear/row_operations.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

tsmat tie_shares(tsmat weights, TieShares shares) {
    if (shares == TieShares::none) return weights;
    // The totals are taken before any cell is divided, as they would otherwise shift during the
    // loop.
    const auto [rows, columns] = getmarginals(weights);
    const double whole = getsum(rows);
    for (int i = 1; i <= weights.nr(); ++i) {
        const double row_total = shares == TieShares::of_row ? rows[i] : whole;
        for (int j = 1; j <= weights.nc(); ++j) {
            const double total = shares == TieShares::of_column ? columns[j] : row_total;
            // Of a row with 2 and 6, shares of the row are 0.25 and 0.75. Where the total is not
            // positive the weights stay as they are, which avoids dividing by zero.
            if (total > 0) weights(i, j) /= total;
        }
    }
    return weights;
}

// A given score of 0 marks a node as free, so a node cannot be held at 0.
bool is_free(double given) { return std::abs(given) <= 1e-12; }

/// `adjust` sees the new scores of the free nodes, and 0 for the others.
Alignment align(const tsmat& network, tdvec given, const AlignmentOptions& options, auto adjust) {
    const tsmat shares = tie_shares(tie_weights(network), options.shares);
    const int n = shares.nr();
    if (given.n() < n) throw Error("There must be a given score for every node.");
    // Scores beyond the number of nodes are dropped.
    given.reallocsize(n);
    Alignment result{tdvec(n)};
    // If the scores settle, passes is at most maxpasses; if the limit ends the loop, it is
    // greater.
    for (tdvec previous = given; result.passes <= options.maxpasses; ++result.passes) {
        checkpoint();
        tdvec& scores = result.scores = VectorMatrixProduct(previous, shares);
        for (int i = 1; i <= n; ++i) {
            // Given scores are blanked for `adjust` and restored after it, so they neither
            // influence the scaling of the free ones nor get scaled themselves.
            if (!is_free(given[i])) scores[i] = 0;
        }
        adjust(scores);
        for (int i = 1; i <= n; ++i) {
            if (!is_free(given[i])) scores[i] = given[i];
        }
        if (agree_within(scores, previous, options.tolerance)) break;
        previous = scores;
    }
    return result;
}

}  // namespace

Alignment AlignmentScores(const tsmat& network, const tdvec& given, const AlignmentOptions& options) {
    return align(network, given, options, [](tdvec&) {});
}

Alignment AlignmentScoresItalign(const tsmat& network, const tdvec& given, const AlignmentOptions& options) {
    return align(network, given, options, [](tdvec& free_scores) { normalize(free_scores); });
}

}  // namespace kovalt

/*
 * Splits centrality into what a node holds itself and what its ties add to the scores of others.
 * The measure is computed once on the full network and once more for each node with that node's
 * ties removed, and the differences fill both result tables. The overload that takes options wraps
 * the chosen base measure in a function and passes it to the general one.
 */
#include "analysis/centrality/multiple/total_centrality.h"

#include "core/columns.h"
#include "core/node_list_editing.h"
#include "core/node_list_queries.h"
#include "core/vector_math.h"
#include "graph/betweenness.h"
#include "graph/closeness.h"
#include "graph/degrees.h"
#include "graph/eigenvector_measures.h"
#include "numeric/linear/no_convergence.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// `symmetric` speaks of the whole network, so that a measure keeps its scale when a node's ties are gone.
tsvec base_scores(const tnodelist& network, const TotalCentralityOptions& options, bool symmetric) {
    const bool inward = options.version == CentralityVersion::in && !symmetric;
    // Deferred in a lambda, because only closeness and k-step reach need the graph turned this
    // way.
    const auto facing = [&] { return inward ? Graph(network).reversed() : Graph(network); };
    switch (options.measure) {
        case BaseCentrality::degree: return inward ? getindegree<float>(network) : getoutdegree<float>(network);
        case BaseCentrality::eigenvector: {
            const PerronRoot root = LeftRightEigenvectors(network, Scaling::normalized);
            return inward ? root.left : root.right;
        }
        case BaseCentrality::reverse_closeness: return OutReversedDistanceCloseness(facing());
        case BaseCentrality::betweenness: return NodeListBetweenness(network, {.halve = symmetric});
        case BaseCentrality::k_step_reach: break;
    }
    return OutKStepReach(facing(), options.k);
}

}  // namespace

TotalCentrality total_centrality(const tnodelist& network, const NodeMeasure& measure) {
    const int n = network.nr();
    TotalCentrality result{tsmat(n, 3), tsmat(n, n)};
    // A failed computation gives a vector of zeros, so the loop goes on and the message records
    // that the differences rest on zeros.
    const auto scores_of = [&](const tnodelist& graph) {
        try {
            return measure(graph);
        } catch (const NoConvergence& failure) {
            result.failures.emplace_back(failure.what());
            return tsvec(n);
        }
    };
    const tsvec scores = scores_of(network);
    const double sum = getsum(scores);
    for (int node = 1; node <= n; ++node) {
        checkpoint(node - 1, n);
        // Works on a fresh copy for each node, so removals do not add up. The node stays in place
        // without ties, which keeps the indices of both score vectors aligned.
        tnodelist reduced = network;
        isolatenode(reduced, node);
        const tsvec without = scores_of(reduced);
        // The node's own score in the reduced network is left out of the remaining sum. In a star
        // of three nodes the degrees 2, 1, 1 sum to 4; without the centre's ties all are 0, so the
        // centre gets total 4, own 2 and difference 2.
        const double total = sum - (getsum(without) - without[node]);
        copyvec2row(result.parts, node, tdvec{total, scores[node], total - scores[node]});
        // Row node holds the full scores minus the reduced ones, which for that centre is 2, 1, 1.
        std::ranges::transform(scores, without, result.contributions.row(node).begin(), std::minus());
    }
    return result;
}

TotalCentrality total_centrality(const tnodelist& network, const TotalCentralityOptions& options) {
    // Tested once on the full network, since a reduced one could turn out symmetric and switch
    // from the in version to the out version halfway.
    const bool symmetric = issymmetric(network);
    return total_centrality(network, [&](const tnodelist& graph) { return base_scores(graph, options, symmetric); });
}

}  // namespace kovalt

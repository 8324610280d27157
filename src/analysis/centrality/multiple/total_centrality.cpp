#include "analysis/centrality/multiple/total_centrality.h"

#include "core/columns.h"
#include "core/node_list_editing.h"
#include "core/node_list_queries.h"
#include "core/vector_math.h"
#include "graph/betweenness.h"
#include "graph/closeness.h"
#include "graph/degrees.h"
#include "graph/eigenvector_measures.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// `symmetric` speaks of the whole network, so that a measure keeps its scale when a node's ties are gone.
tsvec base_scores(const tnodelist& network, const TotalCentralityOptions& options, bool symmetric) {
    const bool inward = options.version == CentralityVersion::in && !symmetric;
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

TotalCentrality total_centrality(const tnodelist& network, const TotalCentralityOptions& options) {
    const int n = network.nr();
    const bool symmetric = issymmetric(network);
    const tsvec scores = base_scores(network, options, symmetric);
    const double sum = getsum(scores);
    TotalCentrality result{tsmat(n, 3), tsmat(n, n)};
    for (int node = 1; node <= n; ++node) {
        checkpoint(node - 1, n);
        tnodelist reduced = network;
        isolatenode(reduced, node);
        const tsvec without = base_scores(reduced, options, symmetric);
        const double total = sum - (getsum(without) - without[node]);
        copyvec2row(result.parts, node, tdvec{total, scores[node], total - scores[node]});
        std::ranges::transform(scores, without, result.contributions.row(node).begin(), std::minus());
    }
    return result;
}

}  // namespace kovalt

/*
 * Computes eigenvector and Bonacich power scores of a node list by way of a dense matrix, so
 * memory grows with the square of the nodes. Each function solves first and scales the result only
 * if normalized scores are asked for.
 */
#include "graph/eigenvector_measures.h"

#include "core/node_list_conversion.h"
#include "core/vector_math.h"
#include "graph/beta_centrality.h"
#include "numeric/linear/row_operations.h"
#include "numeric/linear/singular_vectors.h"

namespace kovalt {

EigenvectorScores EigenvectorCentralityNodeList(const tnodelist& graph, Scaling scaling) {
    EigenvectorScores principal = principal_eigenvector(CopyToTmat(graph));
    if (scaling == Scaling::normalized) divide_by(principal.scores, 0.707);
    return principal;
}

PerronRoot LeftRightEigenvectors(const tnodelist& graph, Scaling scaling) {
    std::optional root = perron_root(CopyToTmat(graph));
    if (!root) throw NoConvergence("Error in egetrightlefteigenvectors.");
    const auto finish = [&](tsvec& scores) {
        // An eigenvector is as valid with all its signs reversed, so the sign is settled here for
        // both sides.
        make_sum_positive(scores);
        if (scaling == Scaling::normalized) normalize(scores, root->eigenvalue);
    };
    finish(root->right);
    finish(root->left);
    return std::move(*root);
}

double DefaultBonacichBeta(const tnodelist& graph) {
    return BetaFromMaxEigenvalue(CopyToTmat(graph), 0.995).value_or(0);
}

BonacichPower BonacichPowerNodeList(const tnodelist& graph, std::optional<double> beta, Scaling scaling) try {
    // The beta chosen here is returned with the scores, so a caller that gave none can see which
    // was used.
    if (!beta || is_missing(*beta)) beta = DefaultBonacichBeta(graph);
    auto [out, in] = BetaCentralityInOutByInverse(CopyToTmat(graph), *beta);
    if (scaling == Scaling::normalized) {
        normalize(out, out.n());
        normalize(in, in.n());
    }
    return {std::move(out), std::move(in), *beta};
} catch (const NoConvergence&) {
    // The handler spans the whole function, so a failure while finding the default beta gets this
    // message too.
    throw NoConvergence("Error in getbonacichpower.");
}

}  // namespace kovalt

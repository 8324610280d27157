#include "graph/brokerage_scores.h"

#include <algorithm>
#include <numeric>

#include "core/recode.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "graph/ego_network.h"
#include "graph/tie_scaling.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

tsmat pairwise_holes(const tsmat& network) {
    const int n = network.nr();
    const tsmat share = RowSumScale(network, Diagonal::excluded);
    tsmat strength = RowMaxScale(network, Diagonal::excluded);
    for (int k = 1; k <= n; ++k) strength(k, k) = 1;  // so that no node lacks a tie to itself

    tsmat holes(n, n);
    for (int j = 1; j <= n; ++j) {
        checkpoint(j - 1, n);
        tdvec reinforcement(n);
        for (int k = 1; k <= n; ++k) {
            const double weight = share(j, k);
            if (weight == 0) continue;
            const std::span<const float> ties = strength.row(k);
            for (int i = 1; i <= n; ++i) reinforcement[i] += weight * (1.0 - ties[i - 1]);
        }
        for (int i = 1; i <= n; ++i) holes(j, i) = static_cast<float>((1.0 - strength(j, i)) * reinforcement[i]);
    }
    return holes;
}

double cbet_score(const tsmat& w, int ego) {
    tivec neighbors, positive;
    for (int j = 1; j <= w.nr(); ++j) {
        if (j == ego || w(ego, j) == 0) continue;
        neighbors.append(j);
        if (w(ego, j) > 0) positive.append(j);
    }
    tsmat bridges;
    copyvaldsl(bridges, w, neighbors, positive);

    double score = 0;
    for (int a = 1; a <= neighbors.n(); ++a) {
        checkpoint(ego - 1, w.nr());
        for (int b = 1; b < a; ++b) {
            const int j = neighbors[a], k = neighbors[b];
            const std::span<const float> of_j = bridges.row(a), of_k = bridges.row(b);
            const double direct = w(j, k);
            const double connections = std::inner_product(of_j.begin(), of_j.end(), of_k.begin(), direct, std::plus{},
                                                          std::multiplies<double>{});
            if (connections > 0) score += 2 * (1 - direct) * w(ego, j) * w(ego, k) / connections;
        }
    }
    return score;
}

}  // namespace

ReinforcedHoles ReinforcedStructuralHoles(const tsmat& network, TieDirection direction, Scaling scaling) {
    require_square(network);
    const Graph neighborhoods = Graph(network, EgoNetTie).neighborhoods(direction);
    ReinforcedHoles holes{.pairs = pairwise_holes(network)};
    for (int ego = 1; ego <= network.nr(); ++ego) {
        checkpoint(ego - 1, network.nr());
        const std::span<const int> alters = neighborhoods.getalters(ego);
        double total = 0;
        for (const int j : alters) {
            for (const int k : alters) total += holes.pairs(j, k);
        }
        const double degree = neighborhoods.getnumalters(ego), pairs = degree * (degree - 1);
        holes.scores.append(total / (scaling == Scaling::normalized && pairs > 0 ? pairs : 2));
    }
    return holes;
}

tdvec CBetScores(tsmat network) {
    SumSymmetrize(network);
    MatrixMaxScale(network, Diagonal::included);
    setdiagonal(network, 0);  // no end of a pair is its own bridge
    tdvec scores;
    for (int ego = 1; ego <= network.nr(); ++ego) scores.append(cbet_score(network, ego));
    return scores;
}

}  // namespace kovalt

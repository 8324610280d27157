/*
 * Turns the dependencies of sources on the nodes between them and their targets into betweenness
 * scores. Most variants differ only in the distance bound or pair weight that they pass to
 * sum_dependencies, and then share one scaling step. The single-node and proximal scores run the
 * searches themselves, source by source, because they read only some of the dependencies.
 */
#include "graph/betweenness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/arithmetic.h"
#include "graph/dependencies.h"
#include "graph/distance_sweep.h"

namespace kovalt {
namespace {

/// The ordered pairs that one of n nodes can lie between.
double pairs_of_others(int n) { return n > 2 ? (n - 1.0) * (n - 2.0) : 0; }

// Normalizing wins over halving, since halving both the score and the number of pairs would change
// nothing. The centre of a five-node star has 12 ordered pairs: 12 / 12 = 1 normalized, 6 halved.
// Below three nodes only halving can apply.
double divisor_of(int n, BetweennessScale scale) {
    const double pairs = pairs_of_others(n);
    return scale.normalize && pairs > 0 ? pairs : scale.halve ? 2 : 1;
}

tsvec scaled(tsvec scores, BetweennessScale scale) {
    const double divisor = divisor_of(scores.n(), scale);
    for (float& score : scores) score = static_cast<float>(score / divisor);
    return scores;
}

}  // namespace

tdvec AdjacencyBetweenness(const Graph& graph) { return sum_dependencies(graph); }

NodeAndArcScores NodeAndEdgeBetweenness(const Graph& graph) {
    tsmat arcs(graph.n(), graph.n());
    tdvec nodes = sum_dependencies(graph, any_distance, UnitWeight{}, [&](Arc arc, double amount) {
        float& score = arcs(arc.from, arc.to);
        // The arc totals are rounded to single precision at each addition, while the node totals
        // stay in double.
        score = static_cast<float>(score + amount);
    });
    return {std::move(nodes), std::move(arcs)};
}

tsmat NodeBetweennessTable(const tdvec& scores, bool symmetric) {
    const double pairs = static_cast<float>(pairs_of_others(scores.n()));
    tsmat table(scores.n(), 2);
    for (int node = 1; node <= scores.n(); ++node) {
        table.fput(node, 1, symmetric ? scores[node] / 2 : scores[node]);
        // The percentage takes the unhalved score, as the pairs are ordered too. With five nodes a
        // score of 6 is 50 percent, symmetric or not.
        table.fput(node, 2, pairs > 0 ? scores[node] * 100 / pairs : missing);
    }
    return table;
}

tsvec NodeListBetweenness(const Graph& graph, BetweennessScale scale) {
    return KStepBetweenness(graph, any_distance, scale);
}

float getbetweennessof(const Graph& graph, int ego, BetweennessScale scale) {
    check_index(ego, graph.n());
    // A source that cannot reach ego adds 0 to its total, so only those that can are searched, in node order as for
    // every node's total.
    BreadthFirst reaching(graph.n());
    reaching.from(graph.reversed(), ego);
    std::vector<int> sources(reaching.order().begin(), reaching.order().end());
    // Single-precision sums depend on the order of their terms, and the search finds sources by
    // distance; unsorted, the last digits could differ from the score in the full list.
    std::ranges::sort(sources);
    Dependencies dependencies(graph);
    float total = 0;
    for (const int source : sources) {
        if (source == ego) continue;
        dependencies.of(source);
        total = static_cast<float>(total + dependencies.on(ego));
    }
    return static_cast<float>(total / divisor_of(graph.n(), scale));
}

tsvec KStepBetweenness(const Graph& graph, int k, BetweennessScale scale) {
    return scaled(sum_dependencies<float>(graph, k), scale);
}

tsvec WeightedGeodesicBetweenness(const Graph& graph, double beta, BetweennessScale scale) {
    tdvec by_length(graph.n());
    // Filled once for each length, so that no power is computed per pair. No geodesic has more
    // than n - 1 arcs, so n entries suffice; beta 0.5 gives 1, 0.5, 0.25 and so on.
    for (int length = 1; length <= graph.n(); ++length) by_length[length] = RealPower(beta, length - 1);
    const auto weight = [&](int, int, int length) { return by_length[length]; };
    return scaled(sum_dependencies<float>(graph, any_distance, weight), scale);
}

tsvec BetweennessWeightedByAttribute(const Graph& graph, const tsvec& attribute, PairWeighting weighting,
                                     BetweennessScale scale) {
    // The attribute needs a value for each node; an empty graph has no index to check.
    if (graph.n() > 0) check_index(graph.n(), attribute.n());
    const auto weight = [&](int source, int target, int) {
        const double product = static_cast<double>(attribute[source]) * attribute[target];
        // Values 4 and 9 weigh 36 as a product and 6 as a geometric mean.
        return weighting == PairWeighting::geometric_mean && product > 0 ? std::sqrt(product) : product;
    };
    return scaled(sum_dependencies<float>(graph, any_distance, weight), scale);
}

tsvec ProximalBetweennessScores(const Graph& graph) {
    tsvec scores(graph.n());
    Dependencies dependencies(graph);
    for (int source = 1; source <= graph.n(); ++source) {
        checkpoint(source - 1, graph.n());
        // Has to run before the loop, which reads the results for this source. Whatever passes
        // through an alter of the source has it as its first step.
        dependencies.of(source);
        for (const int alter : graph.getalters(source))
            scores[alter] = static_cast<float>(scores[alter] + dependencies.on(alter));
    }
    return scores;
}

BetweennessAndCloseness BetweennessAndClosenessNodeList(const Graph& graph, float unreached) {
    BetweennessAndCloseness result{NodeListBetweenness(graph)};
    for (const DistanceTotals& total : distance_totals(graph)) {
        // With five nodes, 3 of them reached at a total distance of 4, and `unreached` 5, the sum
        // is 4 + 1 * 5 = 9.
        const double not_reached = graph.n() - 1 - total.reached;
        result.distance_sum.append(static_cast<float>(static_cast<double>(total.sum) + not_reached * unreached));
        result.reciprocal_sum.append(static_cast<float>(total.reciprocal_sum));
    }
    return result;
}

}  // namespace kovalt

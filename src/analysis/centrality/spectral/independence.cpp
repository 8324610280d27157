/*
 * Computes two indices that add up tie values around a focal node, weighted by powers of beta.
 * Both flatten the values into a list of ties, and for_each_focal_node runs one breadth-first
 * search per node with ties, whose distances select the weights. The graph gives the distances and
 * the matrix the values, so a caller can change values without moving nodes nearer or farther.
 * smith_exponent supplies the power that smith_independence applies to tie strengths.
 */
#include "analysis/centrality/spectral/independence.h"

#include "base/arithmetic.h"
#include "graph/breadth_first.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

struct Tie {
    int from, to;
    float value;
};

// An undirected tie is listed from both ends, so a caller has to halve its sum or drop one of the
// two.
std::vector<Tie> valued_ties(const Graph& ties, const tsmat& values) {
    std::vector<Tie> list;
    for (int from = 1; from <= ties.n(); ++from) {
        for (const int to : ties.getalters(from)) list.push_back({from, to, values(from, to)});
    }
    return list;
}

/// Calls score(node, ends) for each node that has ties; ends(tie) gives the distances of the tie's nearer and farther
/// end from that node.
void for_each_focal_node(const Graph& ties, auto score) {
    const int n = ties.n();
    BreadthFirst search(n);
    // Reads the search as it stands, so it holds for the current focal node only. The braces
    // matter: minmax of a list returns values, while minmax of two arguments would return
    // references to temporaries.
    const auto ends = [&](const Tie& tie) -> std::pair<int, int> {
        return std::minmax({search.distance_or(tie.from, n), search.distance_or(tie.to, n)});
    };
    for (int node = 1; node <= n; ++node) {
        checkpoint(node, n);
        if (ties.getnumalters(node) == 0) continue;
        search.from(ties, node);
        score(node, ends);
    }
}

/// beta^0 to beta^n.
std::vector<double> powers_of(double beta, int n) {
    // Index n is in use too, as the distance of an unreachable node.
    std::vector<double> powers(n + 1, 1);
    for (int k = 1; k <= n; ++k) powers[k] = powers[k - 1] * beta;
    return powers;
}

}  // namespace

Graph signed_ties(const tsmat& network) {
    return Graph(network, [](float x) { return NotNearlyEqual(x, 0); });
}

Graph signed_ties(tsmat positive, const tsmat& negative) {
    // Magnitudes keep a tie where the networks hold opposite values: 1 and -1 give 1, where a sum
    // would give 0.
    std::ranges::transform(positive.cells(), negative.cells(), positive.cells().begin(),
                           [](float p, float q) { return std::max(std::abs(p), std::abs(q)); });
    return signed_ties(positive);
}

void discount_outgroup_ties(tsmat& values, const tsvec& groups, double discount) {
    for (int i = 1; i <= values.nr(); ++i) {
        for (int j = 1; j <= values.nc(); ++j) {
            if (i != j && groups[i] != groups[j]) values(i, j) *= discount;
        }
    }
}

SimpleIndex simple_independence(const Graph& ties, const tsmat& values, Attenuation attenuation,
                                SimpleIndexOptions options) {
    const int n = ties.n();
    const std::vector<Tie> list = valued_ties(ties, values);
    const std::vector<double> weights = powers_of(attenuation.beta, n);
    SimpleIndex index{tdvec(n, missing), options.partials ? tsmat3(n, n, n) : tsmat3()};
    for_each_focal_node(ties, [&](int node, auto ends) {
        double sum = 0;
        for (const Tie& tie : list) {
            const auto [nearer, farther] = ends(tie);
            if (nearer > attenuation.max_distance) continue;
            const double weight = options.favor_holes ? (weights[nearer] + weights[farther]) / 2 : weights[nearer];
            sum += weight * tie.value;
            if (options.partials) index.partials(node, tie.from, tie.to) = static_cast<float>(weight * tie.value);
        }
        // On a path 1-2-3 with values 1, beta -0.8 and a limit of 2, node 1 sums 2 (1 - 0.8) = 0.4
        // and scores 0.2.
        index.scores[node] = sum / 2;
    });
    return index;
}

double smith_exponent(const Graph& ties, double beta, double discount) {
    int largest_degree = 0;
    for (int node = 1; node <= ties.n(); ++node) largest_degree = std::max(largest_degree, ties.getnumalters(node));
    // A largest degree of 1 or a beta of 0 would divide by zero. Otherwise, beta 0.5 and degree 4
    // give log 4 / log 4 = 1, times the discount.
    if (largest_degree < 2 || beta == 0) return 1;
    return discount * std::log(2 / std::abs(beta)) / std::log(largest_degree);
}

SmithIndex smith_independence(const Graph& ties, const tsmat& values, Attenuation attenuation, double x) {
    const int n = ties.n();
    std::vector<Tie> list = valued_ties(Graph(values, [](float value) { return value != 0; }), values);
    // Keeps one of a tie's two arcs, so the sums below need no halving.
    std::erase_if(list, [](const Tie& tie) { return tie.from <= tie.to; });
    const std::vector<double> weights = powers_of(attenuation.beta, n);
    SmithIndex index{tdvec(n, missing), tdvec(n, missing), tdvec(n, missing)};
    for_each_focal_node(ties, [&](int node, auto ends) {
        std::vector<double> positive(n + 1), negative(n + 1);
        // Ties of 3 and -2 at one distance make P = 3 and N = 2, which for x = 2 add (9 - 4) times
        // the weight.
        for (const Tie& tie : list) (tie.value > 0 ? positive : negative)[ends(tie).first] += std::abs(tie.value);
        double score = 0;
        for (int k = 0; k <= std::min(attenuation.max_distance, n); ++k) {
            // Where no tie is, the weight may have overflowed.
            if (positive[k] != negative[k]) {
                score += weights[k] * (RealPower(positive[k], x) - RealPower(negative[k], x));
            }
        }
        index.scores[node] = score;
        // At distance 0 the node is itself the nearer end, so these do not depend on the maximum
        // distance.
        index.positives[node] = positive[0];
        index.negatives[node] = negative[0];
    });
    return index;
}

}  // namespace kovalt

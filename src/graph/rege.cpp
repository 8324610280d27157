/*
 * Rates how alike two nodes' ties are by repeated refinement. The relations are reduced to
 * non-negative ties and condensed once into a neighbourhood per node, which then stays fixed. Each
 * round computes a new similarity matrix from the one before: a pair gets the best matches for the
 * ties of both nodes, summed and divided by their joint degree. The rounds end at the limit or as
 * soon as one changes nothing.
 */
#include "graph/rege.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/recode.h"
#include "core/transpose.h"
#include "graph/distances.h"
#include "platform/error.h"
#include "platform/progress.h"

// Every running sum is rounded to single precision, which shows in the ties of the clustering that follows.

namespace kovalt {
namespace {

constexpr int pairs_between_polls = 16;

struct TiePair {
    float out;
    float in;
};

/// The nodes with whom an ego has a tie of any kind, ascending.
struct Neighbourhood {
    std::vector<int> alters;
    /// For each alter, all ties with it added up.
    std::vector<float> totals;
    /// For each alter, the ties in each relation.
    std::vector<TiePair> ties;
    // Everything sent and received over all relations, so that a self-loop counts twice, here as
    // in `totals`.
    float degree = 0;
};

/// Leaves only the ties that count.
void prepare(tsmat& relation, const RegeOptions& options) {
    // Distances come first, so that the diagonal setting and the tests below apply to them and not
    // to the original cells.
    if (options.to_geodesics) relation = getdistances<float>(Graph(relation)).d;
    if (options.diagonal == Diagonal::excluded) setdiagonal(relation, 0);
    for (float& cell : relation.cells()) {
        if (cell < 0) throw Error("This routine assumes the data contain no negative values.");
        if (!is_tie(cell)) cell = 0;
    }
}

tvec<Neighbourhood> neighbourhoods_of(const tsmat3& relations) {
    const int n = relations.nr();
    tvec<Neighbourhood> egos(n);
    tsmat totals(n, n);
    for (const tsmat& relation : relations.levels()) {
        const Graph graph(relation);
        for (int i = 1; i <= n; ++i) {
            for (const int j : graph.getalters(i)) {
                const float value = relation(i, j);
                totals(i, j) += value;
                totals(j, i) += value;
                egos[i].degree += value;
                egos[j].degree += value;
            }
        }
    }
    // The totals are symmetric, so a node that only sends to the ego is an alter too. Without
    // negative ties, no sum cancels to 0.
    const Graph tied(totals);
    for (int i = 1; i <= n; ++i) {
        for (const int j : tied.getalters(i)) {
            egos[i].alters.push_back(j);
            egos[i].totals.push_back(totals(i, j));
            // One flat list, relation by relation within each alter: with 2 relations, the alter
            // at index k has entries 2k and 2k + 1. RegeBestMatch relies on this order.
            for (const tsmat& relation : relations.levels()) egos[i].ties.push_back({relation(i, j), relation(j, i)});
        }
    }
    return egos;
}

/// How much of the ego's tie to its k-th alter, from 0, is matched by the best of the other's ties.
float RegeBestMatch(const Neighbourhood& ego, std::size_t k, const Neighbourhood& other, const tsmat& previous) {
    // Recovers the number of relations from the flat list, 6 pairs for 3 alters being 2. The ego
    // must therefore have an alter, which `refined` ensures.
    const std::size_t relations = ego.ties.size() / ego.alters.size();
    const auto own_ties = std::span(ego.ties).subspan(k * relations, relations);
    const std::span<const float> alike = previous.row(ego.alters[k]);
    auto tie = other.ties.begin();
    float best = 0;
    for (const int alter : other.alters) {
        float shared = 0;
        for (const TiePair& own : own_ties) {
            shared = static_cast<float>(double{shared} + std::min(own.out, tie->out) + std::min(own.in, tie->in));
            ++tie;
        }
        // Own ties of 3 out and 1 in against 2 out and 4 in share 2 + 1 = 3; if the two alters
        // were 0.5 alike, the match is 1.5.
        best = std::max(best, shared * alike[alter - 1]);
        // A match cannot exceed the ego's own tie while similarities stay within 1, so later
        // alters could not improve on this one.
        if (NearlyEqual(best, ego.totals[k])) break;
    }
    return best;
}

float RegeMatchSum(const Neighbourhood& a, const Neighbourhood& b, const tsmat& previous) {
    float sum = 0;
    for (std::size_t k = 0; k < a.alters.size(); ++k) sum += RegeBestMatch(a, k, b, previous);
    for (std::size_t k = 0; k < b.alters.size(); ++k) sum += RegeBestMatch(b, k, a, previous);
    return sum;
}

/// Isolates are like each other, and so are all the rest.
tsmat starting_similarities(const tvec<Neighbourhood>& egos) {
    tsmat start(egos.n(), egos.n());
    for (int i = 1; i <= egos.n(); ++i) {
        for (int j = 1; j <= egos.n(); ++j) start(i, j) = egos[i].alters.empty() == egos[j].alters.empty();
    }
    return start;
}

tsmat refined(const tsmat& previous, const tvec<Neighbourhood>& egos) {
    // The copy supplies the cells that the loops skip: the diagonal and pairs of isolates stay 1,
    // an isolate and a tied node 0.
    tsmat next = previous;
    for (int i = 1; i < egos.n(); ++i) {
        if (egos[i].alters.empty()) continue;
        for (int j = i + 1; j <= egos.n(); ++j) {
            if (j % pairs_between_polls == 0) checkpoint();
            if (egos[j].alters.empty()) continue;
            const double degrees = double{egos[i].degree} + egos[j].degree;
            // Reads `previous` only, so the order of the pairs does not matter. Match sums of 7.5
            // with degrees 4 and 6 give 0.75.
            next(i, j) = next(j, i) = static_cast<float>(RegeMatchSum(egos[i], egos[j], previous) / degrees);
        }
    }
    return next;
}

}  // namespace

tsmat RegeSimilarities(tsmat3 relations, const RegeOptions& options) {
    check_square(relations);
    for (tsmat& relation : relations.levels()) prepare(relation, options);
    // The exchange lets the matrices go once they are condensed; the rounds need only the
    // neighbourhoods.
    const tvec<Neighbourhood> egos = neighbourhoods_of(std::exchange(relations, {}));

    tsmat similarities = starting_similarities(egos);
    for (int done = 0; done < options.iterations; ++done) {
        checkpoint(done, options.iterations);
        const tsmat previous = std::exchange(similarities, refined(similarities, egos));
        // A round depends on nothing but the matrix before it, so after two equal ones all further
        // rounds would repeat the result.
        if (std::ranges::equal(previous.cells(), similarities.cells())) break;
    }
    similarities.title = fmt::format("REGE Similarity ({} iterations)", options.iterations);
    return similarities;
}

}  // namespace kovalt

#include "numeric/clustering/modularity_merges.h"

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAreArray;

/// Weights of 1, or of 1 and 2, on about 1.5 arcs a node: many merges change Q alike, some nodes send nothing or have
/// no tie, and the last merges join groups without ties.
tsmat whole_weights(int n, Ties ties, int heaviest, unsigned seed) {
    std::mt19937 draws(seed);
    std::uniform_int_distribution<int> node(1, n), weight(1, heaviest);
    tsmat weights(n, n);
    for (int arc = 0; arc < 3 * n / 2; ++arc) {
        const int i = node(draws), j = node(draws);
        if (i == j) continue;
        weights(i, j) = static_cast<float>(weight(draws));
        if (ties == Ties::undirected) weights(j, i) = weights(i, j);
    }
    return weights;
}

ModularityArcs arcs_of(const tsmat& weights) { return {weights, {.expected = ExpectedShare::out_squared}}; }

std::vector<std::pair<int, int>> pairs_of(const ModularityMerges& merges) {
    std::vector<std::pair<int, int>> pairs;
    for (const auto [kept, merged] : merges.pairs) pairs.emplace_back(kept, merged);
    return pairs;
}

TEST(ModularityMerges, MergingTheSumsChoosesAsRecountingDoes) {
    struct Network {
        int n;
        Ties ties;
        int heaviest;
        unsigned seed;
    };
    const Network networks[] = {
        {35, Ties::undirected, 1, 1},
        {55, Ties::directed, 2, 2},
        {75, Ties::undirected, 2, 3},
        {95, Ties::directed, 1, 4},
        {300, Ties::undirected, 1, 5},
        {300, Ties::directed, 2, 6},
        // Small ones where the first of equal changes must be found again late in the merging: a partner revised to
        // the change of the one before, a tied and an untied partner alike, a tied pair that changes nothing.
        {8, Ties::directed, 2, 1282},
        {20, Ties::directed, 1, 834},
        {23, Ties::directed, 1, 357},
        {9, Ties::directed, 1, 63},
        {17, Ties::directed, 3, 11},
    };
    // Halved weights are not whole, so they are recounted after every merge; their shares are those of the whole ones.
    const ModularityMergeRules rules[] = {
        {.q_after_each = true},
        {.q_after_each = true, .sum = ModularitySum::double_precision},
        {.groups = 4},
    };
    for (const auto& [n, ties, heaviest, seed] : networks) {
        const tsmat whole = whole_weights(n, ties, heaviest, seed);
        tsmat halved = whole;
        for (float& weight : halved.cells()) weight /= 2;
        for (const ModularityMergeRules& rule : rules) {
            const ModularityMerges merged = merge_by_modularity(arcs_of(whole), rule);
            const ModularityMerges recounted = merge_by_modularity(arcs_of(halved), rule);
            EXPECT_THAT(pairs_of(merged), ElementsAreArray(pairs_of(recounted))) << "seed " << seed;
            EXPECT_THAT(merged.q, ElementsAreArray(recounted.q)) << "seed " << seed;
            EXPECT_EQ(merged.pairs.size(), n - std::max(rule.groups, 1));
        }
    }
}

}  // namespace
}  // namespace kovalt::test

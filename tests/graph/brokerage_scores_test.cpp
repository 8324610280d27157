#include "graph/brokerage_scores.h"

#include <bit>
#include <cstdint>

#include "graph/ego_network.h"
#include "graph/tie_scaling.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pointwise;

TEST(EgoNetwork, FollowsTheDirectionThatTheKeywordNames) {
    const tsmat m = matrix_of({{0, 1, 0, 0, 0}, {0, 9, -2, 3, NA}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, NA, 0, 0, 0}});
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"out", {2, 3, 4}}, {"in", {2, 1, 4}}, {"Incoming", {2, 1, 4}}, {"int", {2, 4}}, {"union", {2, 1, 3, 4}}};
    const Graph ties(m, EgoNetTie);
    for (const auto& [word, nodes] : cases) {
        const Graph neighborhoods = ties.neighborhoods(ParseTieDirection(word).value());
        EXPECT_THAT(SelectEgoNetwork(neighborhoods, 2), ElementsAreArray(nodes)) << word;
    }
    EXPECT_FALSE(ParseTieDirection("inward"));
    EXPECT_TRUE(has_cells(ExtractEgoNetwork(m, ties.neighborhoods(TieDirection::both), 4), {{0, 4}, {3, 9}}));
}

TEST(ReinforcedHoles, IgnoreSelfTiesAndMissingCells) {
    // The path 1 - 2 - 3 - 4, whose middle tie is twice as strong as the others.
    const tsmat m = matrix_of({{0, 1, 0, NA}, {1, 5, 2, 0}, {0, 2, 0, 1}, {0, 0, 1, 0}});
    const auto [scores, pairs] = ReinforcedStructuralHoles(m, TieDirection::out, Scaling::raw);
    EXPECT_TRUE(has_cells(pairs, {{0, 0, 0, 1}, {1.0 / 3, 0, 0, 2.0 / 3}, {2.0 / 3, 0, 0, 1.0 / 3}, {1, 0, 0, 0}}));
    EXPECT_THAT(scores, Pointwise(DoubleNear(1e-6), {0.0, 1.0 / 3, 1.0 / 3, 0.0}));

    // Node 1 sends to three nodes, of which only 2 has a tie of its own, to 5.
    const tsmat fan = network(5, {{1, 2}, {1, 3}, {1, 4}, {2, 5}}, Ties::directed);
    EXPECT_DOUBLE_EQ(ReinforcedStructuralHoles(fan, TieDirection::out, Scaling::normalized).scores[1], 2.0 / 6);
    EXPECT_THROW(ReinforcedStructuralHoles(tsmat(2, 3), TieDirection::out, Scaling::raw), Refusal);
}

/// The holes by their definition over the scaled dense matrices, each sum over the contacts in column order.
tsmat holes_by_definition(const tsmat& network) {
    const int n = network.nr();
    const tsmat share = RowSumScale(network, Diagonal::excluded);
    tsmat strength = RowMaxScale(network, Diagonal::excluded);
    for (int k = 1; k <= n; ++k) strength(k, k) = 1;
    tsmat holes(n, n);
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) {
            double sum = 0;
            for (int k = 1; k <= n; ++k) {
                if (share(j, k) != 0) sum += share(j, k) * (1.0 - strength(k, i));
            }
            holes(j, i) = static_cast<float>((1.0 - strength(j, i)) * sum);
        }
    }
    return holes;
}

TEST(ReinforcedHoles, PairsAreTheDefinitionsToTheBit) {
    // Valued and directed, with self-ties, missing cells, a row of negative ties and one whose ties cancel.
    tsmat m = random_network(40, 0.15, Ties::directed, 7);
    for (int k = 0; float& cell : m.cells()) cell *= 1 + k++ % 5 * 0.37F;
    m(1, 1) = 3;
    m(2, 5) = m(6, 2) = NA;
    for (int j = 1; j <= 40; ++j) m(3, j) = j % 4 == 0 ? -1.5F : 0;
    m(4, 7) = 2, m(4, 8) = -2;
    const tsmat pairs = ReinforcedStructuralHoles(m, TieDirection::out, Scaling::raw).pairs;
    const tsmat expected = holes_by_definition(m);
    for (int j = 1; j <= 40; ++j) {
        for (int i = 1; i <= 40; ++i) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(pairs(j, i)), std::bit_cast<std::uint32_t>(expected(j, i)))
                << j << " " << i;
        }
    }
}

TEST(CBet, DividesEachPathByTheOtherConnectionsOfItsEnds) {
    // Summed and scaled: 1 is tied to all at 1, and 2 - 3 and 3 - 4 at 1/2.
    const tsmat m = matrix_of({{1, 1, 2, 1}, {1, 1, 1, NA}, {0, 0, 0, 0.5}, {1, 0, 0.5, 0}});
    // Node 1: (1/2) / (1/2) twice and 1 / (1/4); node 3: only 2 - 4, (1/4) / 1. Each pair counts both ways.
    EXPECT_THAT(CBetScores(m), ElementsAre(12, 0, 0.5, 0));
}

}  // namespace
}  // namespace kovalt::test

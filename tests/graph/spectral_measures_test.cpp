/*
 * Checks centrality scores and eigenvalues against a second method or values solved on paper. Beta
 * scores from a matrix inverse are compared with sums of matrix powers, and their normalizations,
 * labels and saved inverse are checked too. Eigenvalues, eigenvectors and power scores come from
 * networks with and without cycles, since a network without one has no eigenvalue but 0.
 */
#include "core/node_list_conversion.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "graph/beta_centrality.h"
#include "graph/eigenvector_measures.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using BetaCentrality = Sandbox;

const double root_half = std::sqrt(0.5);

tnodelist arcs(int n, const std::vector<std::pair<int, int>>& pairs) {
    return nodelist_of(network(n, pairs, Ties::directed));
}

std::vector<double> reals(const tsvec& scores) { return {scores.begin(), scores.end()}; }

TEST_F(BetaCentrality, TheInverseAgreesWithTheSeriesInBothDirections) {
    tsmat a = random_network(20, 0.2, Ties::directed, 1);
    a(1, 2) = a(3, 3) = missing_as<float>;
    const auto [out, in] = BetaCentralityInOutByInverse(a, 0.1);
    EXPECT_THAT(out, are_near(reals(BetaCentralityByPowers(a, 0.1, 60)), 1e-4));
    EXPECT_THAT(in, are_near(reals(BetaCentralityByPowers(transposeof(a), 0.1, 60)), 1e-4));
    EXPECT_EQ(BetaCentralityByInverse(a, 0.1), out);
    EXPECT_THROW(BetaCentralityByInverse(a, NAN), NoConvergence);
}

TEST_F(BetaCentrality, LabelsItsColumnSavesTheInverseAndReportsProgress) {
    const tsmat path = network(3, {{1, 2}, {2, 3}}, Ties::directed);
    std::vector<std::string> lines;
    const auto memo = [&](const std::string& line) { lines.push_back(line); };
    tsmat table;
    BetaCentralityColumn(table, path, 0.1, memo);
    // A score is the node's degree plus 0.1 times its partners' scores: 1 + 0.1 * 1 = 1.1 for node
    // 1. With power 0 alone, below, the degrees 1 1 0 remain.
    EXPECT_TRUE(has_cells(table, {{1.1}, {1}, {0}}));
    EXPECT_EQ(table.cdvn.labelget(1), "B0.1");
    EXPECT_TRUE(has_cells(load_dataset("bonamat"), {{1, 0.1, 0.01}, {0, 1, 0.1}, {0, 0, 1}}));
    EXPECT_THAT(BetaCentralityByPowers(path, 0.1, 0, memo), are_near({1, 1, 0}));
    EXPECT_THAT(lines,
                testing::ElementsAre("Computing matrix inverse.", "Inverse completed.", "Calculating matrix power 0"));
}

TEST_F(BetaCentrality, DropsTheDirectionOfAnEigenvalueThatBetaAllButCancels) {
    // The eigenvalues are 1 and -1, and the degrees lie along the first.
    const tsmat pair = network(2, {{1, 2}});
    // 1 - 0.99999 = 0.00001 is small enough for the direction to be dropped, while 1 - 0.999 =
    // 0.001 is kept and gives 1000. At -0.99999 the other direction goes, in which the degrees
    // have no part, so 1 / 1.99999 remains.
    EXPECT_THAT(BetaCentralityByInverse(pair, 0.99999), are_near({0, 0}, 1e-4));
    EXPECT_THAT(BetaCentralityByInverse(pair, -0.99999), are_near({0.5, 0.5}, 1e-4));
    EXPECT_THAT(BetaCentralityByInverse(pair, 0.999), are_near({1000, 1000}, 0.01));
}

TEST_F(BetaCentrality, ScoresBeyondTheSingleRangeAreNormalizedAsTheyAre) {
    // A pair tied both ways at 3E36 has the eigenvalue 3E36; at 0.995 of its reciprocal each raw score is
    // 3E36 / (1 - 0.995) = 6E38, beyond any single, and its normalized scores are those of any pair.
    const tsmat pair = matrix_of({{0, 3e36}, {3e36, 0}});
    const double beta = 0.995 / 3e36;
    EXPECT_THAT(BetaCentralityAndInverse(pair, beta, ScoreNormalization::unit_length).scores,
                are_near({root_half, root_half}));
    EXPECT_THAT(BetaCentralityAndInverse(pair, beta, ScoreNormalization::unit_maximum).scores, are_near({1, 1}));
}

TEST_F(BetaCentrality, NormalizationsSkipMissingScores) {
    constexpr float absent = missing_as<float>;
    // For 3 and -4 the length is the root of 9 + 16. The mean square is 25 / 2, as the missing
    // score is not counted, and the maximum is the signed 3, not the size 4.
    const std::pair<ScoreNormalization, double> divisors[] = {{ScoreNormalization::none, 1},
                                                              {ScoreNormalization::unit_length, 5},
                                                              {ScoreNormalization::unit_mean_square, 5 * root_half},
                                                              {ScoreNormalization::unit_maximum, 3}};
    for (const auto& [normalization, divisor] : divisors) {
        tsvec scores{3, absent, -4}, zeros(2);
        NormalizeCentralityScores(scores, normalization);
        NormalizeCentralityScores(zeros, normalization);
        EXPECT_THAT(scores, are_near({3 / divisor, absent, -4 / divisor}));
        EXPECT_THAT(zeros, are_near({0, 0}));
    }
}

// The negative tie weighs 0.25 * 2 = 0.5. Putting x2 into x1 gives 1.125 x1 = 1.25, so x1 = 10/9.
TEST_F(BetaCentrality, NegativeTiesAreWeighted) {
    // x1 = 1 + 0.25 x2 and x2 = 1 - 0.5 x1.
    EXPECT_THAT(PNCentralityByInverse(matrix_of({{0, 1}, {-1, 0}}), 0.25, 2), are_near({10. / 9, 4. / 9}));
}

TEST(LargestRealEigenvalue, IsExactlyZeroWithoutCyclesInAnyNodeOrder) {
    tsmat acyclic = random_network(30, 0.4, Ties::directed, 2);
    for (int i = 1; i <= 30; ++i) {
        // As 31 is prime, i * 7 % 31 gives the 30 nodes different ranks. Keeping just the ties
        // that go up in rank rules out cycles without sorting the node numbers.
        for (int j = 1; j <= 30; ++j) acyclic(i, j) *= i * 7 % 31 < j * 7 % 31;
    }
    EXPECT_EQ(LargestRealEigenvalue(acyclic), 0);
    EXPECT_EQ(LeftRightEigenvectors(nodelist_of(acyclic)).eigenvalue, 0);
    EXPECT_EQ(DefaultBonacichBeta(nodelist_of(acyclic)), 0);
    EXPECT_FALSE(BetaFromMaxEigenvalue(acyclic));
}

TEST(LargestRealEigenvalue, TakesRealPartsOverAllComponents) {
    // The first matrix has the eigenvalues 1 + 5i and 1 - 5i, with real part 1. In the second the
    // missing cell reads as 0, leaving -2 and -3. The third splits into node 1 with 1 and a pair
    // with 2 and -2.
    const std::pair<Rows, double> cases[] = {
        {{{1, -5}, {5, 1}}, 1}, {{{-2, 1}, {NA, -3}}, -2}, {{{1, 9, 0}, {0, 0, 2}, {0, 2, 0}}, 2}, {{}, 0}};
    for (const auto& [rows, largest] : cases)
        EXPECT_NEAR(LargestRealEigenvalue(matrix_of(rows)).value(), largest, 1e-12);
    EXPECT_NEAR(DefaultBonacichBeta(arcs(3, {{1, 2}, {2, 3}, {3, 1}})), 0.995, 1e-12);
}

TEST(LargestRealEigenvalue, OfLargeBipartiteNetworksWithAWideAndANarrowGap) {
    constexpr int n = 200;
    tsmat star(n, n), path(n, n);
    // Both networks are bipartite, so the negative of the largest eigenvalue is one too. Next
    // below the largest comes 0 for the star, but 2 cos(2 pi / 201) for the path, less than 0.001
    // away.
    for (int i = 2; i <= n; ++i) star(1, i) = star(i, 1) = path(i - 1, i) = path(i, i - 1) = 1;
    EXPECT_NEAR(LargestRealEigenvalue(star).value(), std::sqrt(n - 1), 1e-12);
    EXPECT_NEAR(LargestRealEigenvalue(path).value(), 2 * std::cos(std::numbers::pi / (n + 1)), 1e-12);
}

TEST(EigenvectorCentrality, IsPositiveOnAStarAmongIsolates) {
    const tnodelist star = arcs(9, {{1, 2}, {1, 3}, {4, 1}});
    const double leaf = std::sqrt(1. / 6);
    const EigenvectorScores raw = EigenvectorCentralityNodeList(star);
    // The arcs point different ways, yet the scores are those of an undirected star: the squares
    // 1/2 and three times 1/6 add up to 1.
    EXPECT_THAT(raw.scores, are_near({root_half, leaf, leaf, leaf, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(raw.eigenvalue, std::sqrt(3), 1e-6);
    EXPECT_NEAR(EigenvectorCentralityNodeList(star, Scaling::normalized).scores[1], root_half / 0.707, 1e-6);
    EXPECT_TRUE(EigenvectorCentralityNodeList(tnodelist()).scores.isempty());
}

TEST(LeftRightEigenvectors, BelongToTheLargestRealEigenvalue) {
    // Node 4 feeds a cycle, which feeds node 1.
    const PerronRoot fed = LeftRightEigenvectors(arcs(5, {{4, 2}, {2, 3}, {3, 5}, {5, 2}, {3, 1}}));
    EXPECT_NEAR(fed.eigenvalue, 1, 1e-12);
    // Right entries follow outgoing ties, so node 4, which leads into the cycle, has a share and
    // node 1 has none. Left entries follow incoming ties, and the two change places.
    EXPECT_THAT(fed.right, are_near({0, 0.5, 0.5, 0.5, 0.5}));
    EXPECT_THAT(fed.left, are_near({0.5, 0.5, 0.5, 0, 0.5}));

    // Both pairs have the eigenvalue 1. On the right v3 = v4 + v1 and v4 = v3, so v1 must be 0.
    const PerronRoot chained = LeftRightEigenvectors(arcs(4, {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {3, 1}}));
    EXPECT_THAT(chained.right, are_near({0, 0, root_half, root_half}));
    EXPECT_THAT(chained.left, are_near({root_half, root_half, 0, 0}));

    const tnodelist star = nodelist_of(network(5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}));
    EXPECT_NEAR(LeftRightEigenvectors(star, Scaling::normalized).left[1], 2 * root_half, 1e-6);
}

TEST(BonacichPower, CountsTheWalksFromOneCycleIntoAnother) {
    // With b = 0.995 the lower pair has 1 / (1 - b) each, and x1 = 1 + b x2, x2 = 2 + b (x1 + 200).
    const BonacichPower power = BonacichPowerNodeList(arcs(4, {{1, 2}, {2, 1}, {2, 3}, {3, 4}, {4, 3}}));
    // Putting x1 into x2 gives x2 (1 - b * b) = 2 + b + 200 b = 201.995.
    const double x2 = 201.995 / (1 - 0.995 * 0.995);
    EXPECT_THAT(power.out, are_near({1 + 0.995 * x2, x2, 200, 200}, 0.01));
}

TEST(BonacichPower, KeepsItsSigns) {
    const tnodelist star = nodelist_of(network(4, {{1, 2}, {1, 3}, {1, 4}}));
    // With the leaves at 1 - 0.5 x1, the centre is 3 - 1.5 (1 - 0.5 x1), so 0.25 x1 = 1.5 and x1 =
    // 6.
    EXPECT_THAT(BonacichPowerNodeList(star, -0.5).out, are_near({6, -2, -2, -2}, 1e-4));

    // Without a cycle beta is 0 and the raw scores are degrees, here scaled to the length 3: the
    // in-degrees 1 and 1 become 3 * root_half each.
    const BonacichPower by_default = BonacichPowerNodeList(arcs(3, {{1, 2}, {1, 3}}), {}, Scaling::normalized);
    EXPECT_EQ(by_default.beta, 0);
    EXPECT_THAT(by_default.out, are_near({3, 0, 0}));
    EXPECT_THAT(by_default.in, are_near({0, 3 * root_half, 3 * root_half}));
}

}  // namespace
}  // namespace kovalt::test

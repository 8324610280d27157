/*
 * Checks the table that scores each possible core size, from one node to all but one, after
 * ranking nodes by descending score. Expected values come from a small hand-worked table, from a
 * direct count of densities on random ties, and from inputs where a measure has no value. The
 * order argument is rearranged by the call, and core c is its first c entries.
 */
#include "numeric/clustering/concentration_scores.h"

#include <random>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(ConcentrationScores, HandWorkedTable) {
    // Ranked, the scores are 3, 2, 1 (nodes 1, 3, 2), rescaled 1, 0.5, 0.
    const tdvec scores{3, 1, 2};
    const tsmat ties = matrix_of({{0, 4, 1}, {2, 0, NA}, {3, 5, 0}});
    tivec order{1, 2, 3};
    const ConcentrationTable table = ConcentrationScoresWithDensities(ties, scores, order);
    EXPECT_THAT(std::vector<int>(order.begin(), order.end()), ElementsAre(1, 3, 2));
    // Rescaling maps the lowest score to 0 and the highest to 1: (2 - 1) / (3 - 1) = 0.5.
    EXPECT_THAT(std::vector<double>(table.rescaled.begin(), table.rescaled.end()), ElementsAre(1, 0.5, 0));
    // Core {1}: no pair within it; periphery {3, 2}: 5, with (2, 3) missing. Core {1, 3}: 1 and 3; periphery {2}.
    EXPECT_TRUE(has_cells(table.scores, {
                                            {0.625, 0.625, std::sqrt(0.75), 2 / 2.25, NA, 5, NA},
                                            {0.625, 0.625 * std::sqrt(2), std::sqrt(0.75), 3 / 3.25, 2, NA, NA},
                                        }));
    EXPECT_EQ(table.scores.title, "Concentration scores for different sizes of core");
    EXPECT_EQ(table.scores.cdvn[7], "DenDiff");

    // A fresh order is needed, as the first call has already rearranged the other one.
    tivec order_alone{1, 2, 3};
    const ConcentrationTable alone = ConcentrationScores(scores, order_alone);
    // Without ties there are no density columns, and the four that remain must equal those of the
    // full table.
    ASSERT_EQ(alone.scores.nc(), 4);
    for (int c = 1; c <= 2; ++c) {
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(alone.scores(c, j), table.scores(c, j));
    }
}

TEST(ConcentrationScores, DensitiesMeetAFullCountForEachCore) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> value(0, 3);
    const int n = 12;
    tsmat ties(n, n);
    for (float& cell : ties.cells()) cell = static_cast<float>(value(random));
    ties(2, 7) = ties(9, 4) = static_cast<float>(missing);
    tdvec scores(n);
    for (int i = 1; i <= n; ++i) scores[i] = value(random);  // many ties, which the Shell sort settles
    tivec order = one2n(n);
    const ConcentrationTable table = ConcentrationScoresWithDensities(ties, scores, order);
    ASSERT_EQ(table.scores.nr(), n - 1);
    for (int c = 1; c < n; ++c) {
        // Averages the ties in both directions between ranks first to last, without the diagonal
        // and missing cells. It reads order as the call left it, since equal scores may be ranked
        // in more than one way. A group of one node has no pairs and gives NA, as the core does at
        // c = 1 and the periphery at c = n - 1.
        const auto mean_among = [&](int first, int last) {
            double sum = 0;
            int count = 0;
            for (int p = first; p <= last; ++p) {
                for (int q = first; q <= last; ++q) {
                    if (p == q || ties.isna(order[p], order[q])) continue;
                    sum += ties(order[p], order[q]);
                    ++count;
                }
            }
            return count > 0 ? sum / count : NA;
        };
        EXPECT_FLOAT_EQ(table.scores(c, 5), static_cast<float>(mean_among(1, c)));
        EXPECT_FLOAT_EQ(table.scores(c, 6), static_cast<float>(mean_among(c + 1, n)));
    }
    for (int r = 1; r < n; ++r) EXPECT_GE(scores[order[r]], scores[order[r + 1]]);
}

TEST(ConcentrationScores, ScoresWithoutSpreadOrSum) {
    tivec order{1, 2, 3};
    const ConcentrationTable flat = ConcentrationScores(tdvec{2, 2, 2}, order);
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(flat.scores(c, 1), 0);
        // Constant scores have no variance, so this column is missing where the first is 0.
        EXPECT_TRUE(is_missing(flat.scores(c, 3)));
    }
    EXPECT_EQ(flat.gini, 0);
    EXPECT_EQ(flat.heterogeneity, 0);

    tivec one{1};
    // One node cannot be divided into core and periphery, so the table has no rows.
    EXPECT_EQ(ConcentrationScores(tdvec{4}, one).scores.nr(), 0);

    tivec pair{1, 2};
    // The scores sum to 0, which leaves both overall measures without a value; NA compares equal
    // to itself here.
    const ConcentrationTable two = ConcentrationScoresWithDensities(matrix_of({{0, 1}, {1, 0}}), tdvec{1, -1}, pair);
    EXPECT_EQ(two.gini, NA);
    EXPECT_EQ(two.heterogeneity, NA);
    EXPECT_TRUE(is_missing(two.scores(1, 7)));  // both means missing: no difference

    // With everything held by one of four nodes, Gini reaches (4 - 1) / 4 = 0.75, while
    // heterogeneity is scaled to reach 1.
    EXPECT_DOUBLE_EQ(GiniCoefficient(tdvec{0, 0, 0, 4}), 0.75);
    EXPECT_DOUBLE_EQ(ScoreHeterogeneity(tdvec{0, 0, 0, 4}), 1);
    EXPECT_DOUBLE_EQ(ScoreHeterogeneity(tdvec{1, 1, 1, 1}), 0);
}

}  // namespace
}  // namespace kovalt::test

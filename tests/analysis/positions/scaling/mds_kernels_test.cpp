/*
 * Checks the building blocks of metric and nonmetric scaling: preparing proximities, making a
 * starting configuration and improving it. Where a start needs random coordinates, a second
 * generator with the same seed replays the draws, which fixes their number and order as well as
 * their values. Configurations are judged by distances or stress, because a solution may be
 * shifted or mirrored without being worse.
 */
#include <cmath>

#include "analysis/positions/scaling/metric_mds.h"
#include "analysis/positions/scaling/nonmetric_mds.h"
#include "base/random.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

constexpr double NA = missing;

TEST(MetricMdsDissimilarities, ScaleEveryCellByTheRangeAndPlaceMissingOnes) {
    const Rows proximities{{NA, 2, 4}, {6, 2, NA}, {10, 6, 2}};
    struct Case {
        bool similarities;
        Rows expected;
    };
    // The present cells run from 2 to 10, so 4 becomes (4 - 2) / 8 = 0.25, or 0.75 when
    // similarities are reversed. A missing diagonal cell becomes 0 in both cases, a missing cell
    // elsewhere 0.5.
    for (const auto& [similarities, expected] : {Case{false, {{0, 0, 0.25}, {0.5, 0, 0.5}, {1, 0.5, 0}}},
                                                 Case{true, {{0, 1, 0.75}, {0.5, 1, 0.5}, {0, 0.5, 1}}}}) {
        tsmat m = matrix_of(proximities);
        metric_mds_dissimilarities(m, similarities);
        EXPECT_TRUE(has_cells(m, expected)) << similarities;
    }
    // With equal cells the range is 0 and cannot be a divisor; they count as scaled to 0, which
    // reversing turns into 1.
    tsmat flat = matrix_of({{3, 3}, {3, 3}});
    metric_mds_dissimilarities(flat, true);
    EXPECT_TRUE(has_cells(flat, {{1, 1}, {1, 1}}));
}

TEST(MetricMdsStarts, DrawTheDimensionsWithoutAnEigenvalueRowByRow) {
    // Points at 0, 1 and 3 on a line: one dimension, then draws.
    const tsmat line = matrix_of({{0, 1, 3}, {1, 0, 2}, {3, 2, 0}});
    SystemGenerator generator(7), replay(7);
    const tsmat start = classical_mds_start(line, 2, generator);
    // The second dimension has no positive eigenvalue to build on, so its three cells are the
    // first three draws.
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(start(i, 2), static_cast<float>(replay.real())) << i;
    EXPECT_NEAR(std::abs(start(1, 1) - start(3, 1)), 3, 1e-4);
    EXPECT_NEAR(std::abs(start(2, 1) - start(3, 1)), 2, 1e-4);

    // Both generators carry on from above, so this also shows that the classical start used
    // exactly three draws.
    const tsmat random = random_mds_start(2, 3, generator);
    for (int i = 1; i <= 2; ++i) {
        for (int l = 1; l <= 3; ++l) EXPECT_FLOAT_EQ(random(i, l), static_cast<float>(replay.real()));
    }
}

TEST(MetricMdsFit, KeepsAnExactStartAndImprovesAnyOther) {
    const tsmat line = matrix_of({{0, 1, 3}, {1, 0, 2}, {3, 2, 0}});
    // The start already reproduces the distances, so the fit must stop before its first pass and
    // return the coordinates unchanged.
    const MetricMds exact = metric_mds(line, matrix_of({{0}, {1}, {3}}));
    EXPECT_EQ(exact.initial_stress, 0);
    EXPECT_EQ(exact.passes, 0);
    EXPECT_TRUE(has_cells(exact.coordinates, {{0}, {1}, {3}}));

    const double r = std::sqrt(2.0);
    // A unit square with diagonals of sqrt(2) fits exactly in two dimensions, so a stress near 0
    // can be reached.
    const tsmat square = matrix_of({{0, 1, r, 1}, {1, 0, 1, r}, {r, 1, 0, 1}, {1, r, 1, 0}});
    SystemGenerator generator(11);
    const MetricMds fit = metric_mds(square, random_mds_start(4, 2, generator));
    EXPECT_GT(fit.passes, 0);
    EXPECT_LT(fit.stress, 0.01);
    EXPECT_LT(fit.stress, fit.initial_stress);
}

TEST(NonmetricMdsProximities, AverageBothCellsOfAPairAndRankThem) {
    tsmat m = matrix_of({{0, 2, NA}, {4, 0, 6}, {8, 2, 0}});
    const ProximityList dissimilar = BuildProximityList(m, ProximityKind::dissimilarities);
    // The pairs average to 3 and 4 and are divided by the larger: 0.75 and 1. The pair of 1 and 3
    // lacks one cell and is left out, not represented by its other cell, 8.
    EXPECT_THAT(dissimilar.values, testing::ElementsAre(0.75f, 1.0f));
    EXPECT_EQ(m(2, 1), 3);
    EXPECT_EQ(m(3, 2), 4);

    // A fresh matrix is needed because the call above wrote its averages into the lower half of m.
    tsmat again = matrix_of({{0, 2, NA}, {4, 0, 6}, {8, 2, 0}});
    const ProximityList ranked = RankedProximities(again, ProximityKind::similarities);
    // Similarities are reversed, 1 - 1 = 0 and 1 - 0.75 = 0.25, so the pair (3, 2) now comes ahead
    // of (2, 1).
    EXPECT_THAT(ranked.values, testing::ElementsAre(0.0f, 0.25f));
    EXPECT_THAT(ranked.id, testing::ElementsAre(3, 2));
    EXPECT_THAT(ranked.jd, testing::ElementsAre(2, 1));
}

TEST(NonmetricMdsStarts, GowerStartDrawsTheDimensionsBeyondThePositiveEigenvalues) {
    // Scaled to 0..1 and made Euclidean, these three proximities leave one positive eigenvalue.
    const tsmat triangle = matrix_of({{0, 1, 2}, {1, 0, 2.5}, {2, 2.5, 0}});
    SystemGenerator generator(5), replay(5);
    const tsmat start = GowerStart(triangle, ProximityKind::dissimilarities, 3, generator);
    for (int i = 1; i <= 3; ++i) {
        for (int l = 2; l <= 3; ++l) EXPECT_FLOAT_EQ(start(i, l), static_cast<float>(replay.real())) << i << l;
    }
    // Equal states mean that exactly six numbers were drawn, with none spent on the first
    // dimension.
    EXPECT_EQ(generator.state(), replay.state());
}

}  // namespace
}  // namespace kovalt::test

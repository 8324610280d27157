/*
 * Fits one level per node so that the differences between levels reproduce a matrix of gaps, and
 * checks the measures of fit, the start, the fitted levels and the ties they predict.
 * trophic_start comes first: it fills missing cells of the matrix in place and returns the levels
 * and the total from which fit_trophic_levels sets out. Gaps fix no scale for the levels, so fits
 * are judged by correlation and by the length or sum of the levels.
 */
#include "numeric/scaling/trophic_levels.h"

#include <cmath>

#include "platform/progress.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

TEST(TrophicLevels, FitAndCorrelationOfLevelGaps) {
    // Levels 0, 1 and 2 reproduce these gaps exactly; the missing cell is no pair.
    const tsmat gaps = matrix_of({{0, 1, 2}, {1, 0, 1}, {2, NA, 0}});
    const tevec levels{0, 1, 2};
    EXPECT_EQ(TrophicLevelFit(gaps, levels, false), 0);
    EXPECT_NEAR(TrophicLevelCorrelation(gaps, levels, false), 1, 1e-12);
    // Off by one everywhere: five pairs, each gap 1 too large; the diagonal's three pairs fit.
    const tevec stretched{0, 2, 4};
    // The distances between levels are now 2 and 4 where the gaps are 1 and 2. The squared errors
    // sum to 11, giving 11 / 5 = 2.2 without the diagonal and 11 / 8 = 1.375 with it.
    EXPECT_NEAR(TrophicLevelFit(gaps, stretched, false), (1 + 4 + 1 + 4 + 1) / 5.0, 1e-12);
    EXPECT_NEAR(TrophicLevelFit(gaps, stretched, true), (1 + 4 + 1 + 4 + 1) / 8.0, 1e-12);
    // Without a pair there is no mean to take, and 999 stands for that.
    EXPECT_EQ(TrophicLevelFit(matrix_of({{NA, NA}, {NA, NA}}), tevec{0, 1}, false), 999);
}

using TrophicLevelsStopped = Sandbox;

TEST_F(TrophicLevelsStopped, KeepTheLevelsReachedWithoutASecondRun) {
    const tsmat gaps = matrix_of({{0, 1, 2}, {1, 0, 1}, {2, 1, 0}});
    const TrophicStart start{.levels = tevec{3, 2, 4}, .total = 8};
    const Waiting waiting("Calculating ...");
    seen.presses_stop = true;
    // STOP comes before the first run has moved: the levels are the start's, divided by the total, then of unit length.
    const tevec levels = fit_trophic_levels(gaps, start, {.no_negatives = false});
    // Dividing by the total 8 cancels out in the unit length: 3 / sqrt(29) is about 0.557 either
    // way.
    const double length = std::sqrt(9.0 + 4 + 16);
    EXPECT_NEAR(levels[1], 3 / length, 1e-6);
    EXPECT_NEAR(levels[2], 2 / length, 1e-6);
    EXPECT_NEAR(levels[3], 4 / length, 1e-6);
}

TEST(TrophicLevels, StartFromRowSumsWithADrawForEachPresentCell) {
    tsmat x = matrix_of({{0, 2, NA}, {1, 0, 3}, {5, 4, 0}});
    // Two generators of the same seed give the same numbers, so replay shows what the start has
    // drawn.
    SystemGenerator generator(21), replay(21);
    const TrophicStart start = trophic_start(x, false, generator);
    std::vector<double> draws(5);
    for (double& d : draws) d = replay.real();
    EXPECT_EQ(start.total, 15);
    // Draws go row by row to the five present cells off the diagonal. They enter the levels but
    // not the total, 2 + 1 + 3 + 5 + 4 = 15.
    EXPECT_DOUBLE_EQ(start.levels[1], 2 + draws[0]);
    EXPECT_DOUBLE_EQ(start.levels[2], 1 + draws[1] + 3 + draws[2]);
    EXPECT_DOUBLE_EQ(start.levels[3], 5 + draws[3] + 4 + draws[4]);
    // The missing cell takes its mirror's value, which counts in no sum.
    EXPECT_EQ(x(1, 3), 5);
}

TEST(TrophicLevels, FitReproducesExactGapsAtUnitLength) {
    const tsmat gaps = matrix_of({{0, 1, 2}, {1, 0, 1}, {2, 1, 0}});
    tsmat x = gaps;
    SystemGenerator generator(3);
    const TrophicStart start = trophic_start(x, false, generator);
    for (const bool centred : {false, true}) {
        const tevec levels =
            fit_trophic_levels(x, start, {.iterations = 2000, .no_negatives = !centred, .centred = centred});
        EXPECT_NEAR(TrophicLevelCorrelation(gaps, levels, false), 1, 1e-3) << centred;
        double squares = 0, sum = 0;
        for (const double level : levels) squares += level * level, sum += level;
        if (centred) {
            // Centred levels must include negative ones to sum to 0, which is why no_negatives is
            // switched off for them.
            EXPECT_NEAR(sum, 0, 1e-9);
        } else {
            EXPECT_NEAR(squares, 1, 1e-9);
        }
    }
}

TEST(TrophicLevels, ExpectedTiesAreProductsOrDifferences) {
    const tevec levels{1, 3};
    struct Case {
        bool differences, squared;
        Rows expected;
    };
    for (const auto& [differences, squared, expected] :
         {Case{false, false, {{1, 3}, {3, 9}}}, Case{true, false, {{0, -2}, {2, 0}}},
          Case{true, true, {{0, 4}, {4, 0}}}}) {
        tsmat ties(2, 2);
        expected_trophic_ties(ties, levels, differences, squared);
        // Differences are row minus column, 1 - 3 = -2 in cell (1, 2), while products fill the
        // diagonal with squares.
        EXPECT_TRUE(has_cells(ties, expected)) << differences << squared;
    }
}

}  // namespace
}  // namespace kovalt::test

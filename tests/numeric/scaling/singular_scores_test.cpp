/*
 * Works out singular value and correspondence scores of tables small enough to solve by hand, and
 * compares values, scores, rebuilt cells and fits for the different scalings. summarize_cells has
 * to run before correspondence_scores, which takes the total and the other cell statistics from
 * it. The sign of a singular vector is arbitrary, so correspondence scores are checked by
 * magnitude and by the signs of rows and columns relative to one another.
 */
#include "numeric/scaling/singular_scores.h"

#include <cmath>

#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(SingularScores, AMissingCellTakesTheMeanAndTheScoresTheirScaling) {
    // Filled with the mean 2, the cells are 2 throughout: rank 1, value 4, vectors (1, 1) / sqrt(2).
    const tsmat a = matrix_of({{2, 2}, {2, NA}});
    const double root_half = std::sqrt(0.5);
    // The vector entry sqrt(0.5) is multiplied by 1 for axes, by the root of the value, sqrt(4) =
    // 2, for loadings, and by the value 4 itself for coordinates.
    for (const auto& [scaling, score] : {std::pair{SvdScaling::axes, root_half},
                                         {SvdScaling::loadings, 2 * root_half},
                                         {SvdScaling::coordinates, 4 * root_half}}) {
        const SingularScores s = singular_scores(a, {.factors = 3, .rebuild = true, .scaling = scaling});
        EXPECT_EQ(s.svd.rank, 1);
        // Three factors were asked for, but the rank of 1 limits them.
        ASSERT_EQ(s.factors.count, 1);
        EXPECT_TRUE(has_cells(s.factors.values, {{4}}));
        EXPECT_TRUE(has_cells(s.factors.rows, {{score}, {score}}));
        EXPECT_TRUE(has_cells(s.factors.columns, {{score}, {score}}));
        // Rebuilt from the filled cells, compared with the three present ones.
        EXPECT_TRUE(has_cells(s.factors.rebuilt, {{2, 2}, {2, 2}}));
        ASSERT_EQ(s.fits.size(), 1u);
        EXPECT_NEAR(s.fits[0].percent, 100, 1e-9);
        EXPECT_NEAR(s.fits[0].chi_square, 0, 1e-9);
    }
}

TEST(SingularScores, NothingIsTakenOfRankZeroOrWhenNoFactorIsWanted) {
    const SingularScores zero = singular_scores(matrix_of({{0, 0}, {0, 0}}), {.rebuild = true});
    EXPECT_EQ(zero.svd.rank, 0);
    EXPECT_EQ(zero.factors.count, 0);
    // Even with rebuild set there is no fit without a factor.
    EXPECT_TRUE(zero.fits.empty());
    const SingularScores none = singular_scores(matrix_of({{1, 0}, {0, 1}}), {.factors = 0});
    // The rank is that of the matrix and does not depend on how many factors are wanted.
    EXPECT_EQ(none.svd.rank, 2);
    EXPECT_EQ(none.factors.count, 0);
}

// The table [[3, 1], [1, 3]]: total 8, every mass 1/2, and (p - rc) / sqrt(rc) = (1/4) [[1, -1], [-1, 1]], of the one
// singular value 1/2 with vectors (1, -1) / sqrt(2).
TEST(CorrespondenceScores, EachScalingOfATwoByTwoTable) {
    const tsmat a = matrix_of({{3, 1}, {1, 3}});
    const CellSummary cells = summarize_cells(a);
    EXPECT_EQ(cells.total, 8);
    EXPECT_EQ(cells.present, 4);
    using enum CorrespondenceScaling;
    // Divided by the root of its mass, a vector entry is sqrt(1/2) / sqrt(1/2) = 1, the optimal
    // score. Times the singular value 1/2 it gives the coordinate 0.5, and times sqrt(0.75) the
    // cgs score. The axes keep sqrt(0.5) as it is.
    const std::pair<CorrespondenceScaling, double> cases[] = {{coordinates, 0.5},
                                                              {weighted_optimal, std::sqrt(0.5)},
                                                              {optimal, 1},
                                                              {cgs, std::sqrt(0.75)},
                                                              {axes, std::sqrt(0.5)}};
    for (const auto& [scaling, magnitude] : cases) {
        const CorrespondenceScores c = correspondence_scores(a, cells, {.scaling = scaling});
        const Factors& f = c.scores.factors;
        ASSERT_EQ(f.count, 1);
        // Under cgs the value reported is changed as well, not just the scores.
        EXPECT_NEAR(f.values(1, 1), scaling == cgs ? std::sqrt(0.75) : 0.5, 1e-6);
        EXPECT_NEAR(std::abs(f.rows(1, 1)), magnitude, 1e-6);
        EXPECT_NEAR(f.rows(2, 1), -f.rows(1, 1), 1e-6);
        // Rows and columns are never mirrored against each other.
        EXPECT_TRUE(has_cells(f.columns, {{f.rows(1, 1)}, {f.rows(2, 1)}}));
    }
}

TEST(CorrespondenceScores, TheTrivialFactorAndTheRebuiltTable) {
    const tsmat a = matrix_of({{3, 1}, {1, 3}});
    const CellSummary cells = summarize_cells(a);
    // p / sqrt(rc) = [[3/4, 1/4], [1/4, 3/4]]: the trivial value 1, then 1/2.
    const CorrespondenceScores kept = correspondence_scores(a, cells, {.keep_trivial = true});
    EXPECT_TRUE(has_cells(kept.scores.factors.values, {{1}, {0.5}}));
    // The one factor and the masses rebuild the table exactly.
    const CorrespondenceScores rebuilt = correspondence_scores(a, cells, {.rebuild = true});
    // With coordinates of 0.5 and the value 0.5, cell (1, 1) is 8 * 1/4 * (1 + 0.5 * 0.5 / 0.5) =
    // 3, and cell (1, 2), where the signs differ, is 8 * 1/4 * (1 - 0.5) = 1.
    EXPECT_TRUE(has_cells(rebuilt.scores.factors.rebuilt, {{3, 1}, {1, 3}}));
    ASSERT_EQ(rebuilt.scores.fits.size(), 1u);
    EXPECT_NEAR(rebuilt.scores.fits[0].r_squared, 1, 1e-9);
}

TEST(CorrespondenceScores, AnEmptyRowGetsASmallMassAndANonPositiveTotalIsRefused) {
    const tsmat a = matrix_of({{2, 1}, {0, 0}, {1, 2}});
    const CorrespondenceScores c = correspondence_scores(a, summarize_cells(a), {});
    // Row 2 sums to 0 and would leave a division by the root of a zero mass. Its number, counted
    // from 1, is reported to the caller.
    EXPECT_EQ(c.light_rows, std::vector<int>{2});
    EXPECT_TRUE(c.light_columns.empty());
    const tsmat negative = matrix_of({{1, -2}, {0, NA}});
    const CellSummary cells = summarize_cells(negative);
    // The missing cell is not counted. The other three sum to 1 - 2 + 0 = -1, which cannot be
    // divided into masses.
    EXPECT_EQ(cells.present, 3);
    EXPECT_EQ(cells.least, -2);
    EXPECT_EQ(cells.largest, 1);
    EXPECT_THROW((void)correspondence_scores(negative, cells, {}), Error);
}

}  // namespace
}  // namespace kovalt::test

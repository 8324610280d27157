/*
 * Runs hand-worked networks of three or four nodes through the path functions and compares whole
 * matrices cell by cell. A 0 cell is no tie and NA an unknown one, and a path through other nodes
 * may still fill either. ConvertToGeodesicDistances and FloydPathAlgebra overwrite the matrix they
 * are given, while the other two return their result.
 */
#include "graph/valued_paths.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(FloydDistances, AddsLengthsWithoutWrappingAndCodesTheRest) {
    // From 1 to 3 the path is 200 + 100 = 300; a sum kept in eight bits would come back as 44.
    const auto [d, unreachable] = FloydDistances(matrix_of<tbmat>({{9, 200, 0}, {0, 0, 100}, {0, 0, 0}}));
    EXPECT_TRUE(has_cells(d, {{0, 200, 300}, {3, 0, 100}, {3, 3, 0}}));
    EXPECT_EQ(unreachable, 3);
    EXPECT_TRUE(has_cells(FloydDistances(matrix_of({{0, 0.5, 2}, {NA, 0, 1}, {-1, 0, 0}}), 0).d,
                          {{0, 0.5, 1.5}, {0, 0, 1}, {0, 0, 0}}));
    EXPECT_TRUE(
        has_cells(FloydDistances(matrix_of({{1, 1, NA}, {0, 0, 1}, {0, 0, 0}})).d, {{0, 1, 2}, {3, 0, 1}, {3, 3, 0}}));
}

TEST(GeodesicDistances, KeepWhatIsUnknown) {
    // Cell (1, 3) is missing but becomes 1 + 1.5 through node 2. Cell (4, 2) turns missing, since
    // its only route starts with the unknown cell (4, 1).
    tsmat m = matrix_of({{7, 1, NA, 0}, {0, 0, 1.5, 0}, {0, 0, 0, 0}, {NA, 0, -2, 0}});
    ConvertToGeodesicDistances(m);
    EXPECT_TRUE(has_cells(m, {{0, 1, 2.5, 4}, {4, 0, 1.5, 4}, {4, 4, 0, 4}, {NA, NA, -2, 0}}));
}

TEST(FloydPathAlgebra, SkipsMissingCellsAndLeavesTheDiagonal) {
    const auto closure = [](PathAlgebra algebra) {
        tsmat m = matrix_of({{7, 0.5, 0.125}, {NA, 7, 0.5}, {0.25, NA, 7}});
        FloydPathAlgebra(m, algebra);
        return m;
    };
    EXPECT_TRUE(has_cells(closure(strongest_path), {{7, 0.5, 0.5}, {0.25, 7, 0.5}, {0.25, 0.25, 7}}));
    EXPECT_TRUE(has_cells(closure(cheapest_path), {{7, 0.5, 0.125}, {0.75, 7, 0.5}, {0.25, 0.75, 7}}));
    EXPECT_TRUE(has_cells(closure(most_probable_path), {{7, 0.5, 0.25}, {0.125, 7, 0.5}, {0.25, 0.125, 7}}));
}

TEST(OptimalPathEdgeCounts, CountsTheShortestOfTheBestPaths) {
    // 1 -> 3 is not the strongest way to 3, but as strong as any on the way to 4.
    const tsmat strengths = matrix_of({{0, 5, 2, 0}, {0, 0, 5, NA}, {0, 0, 0, 1}, {0, 0, 0, 0}});
    EXPECT_TRUE(has_cells(OptimalPathEdgeCounts(strengths, strongest_path),
                          {{0, 1, 2, 2}, {4, 0, 1, 2}, {4, 4, 0, 1}, {4, 4, 4, 0}}));

    const auto steps = [](double direct, PathAlgebra algebra) {
        return OptimalPathEdgeCounts(matrix_of({{0, 0.1, direct}, {0, 0, 0.2}, {0, 0, 0}}), algebra)(1, 3);
    };
    // The legs 0.1 and 0.2 match the direct 0.3 only up to rounding, yet must count as a tie,
    // which the single edge wins.
    EXPECT_EQ(steps(0.3, cheapest_path), 1);
    EXPECT_EQ(steps(0.31, cheapest_path), 2);
    EXPECT_EQ(steps(0, cheapest_path), 2);
    EXPECT_EQ(steps(0.02, most_probable_path), 1);
    EXPECT_EQ(steps(0.019, most_probable_path), 2);
}

TEST(OptimalPathEdgeCounts, TellLargeWholeValuesApart) {
    const auto steps = [](double leg, double direct, PathAlgebra algebra) {
        return OptimalPathEdgeCounts(matrix_of({{0, leg, direct}, {0, 0, leg}, {0, 0, 0}}), algebra)(1, 3);
    };
    // The two-leg path is better by just 1, so a generous relative tolerance would see a tie and
    // answer 1.
    EXPECT_EQ(steps(16'000'001, 16'000'000, strongest_path), 2);
    EXPECT_EQ(steps(2'500'000, 5'000'001, cheapest_path), 2);
}

}  // namespace
}  // namespace kovalt::test

#include "graph/path_profiles.h"

#include "graph/valued_paths.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(PathData, ReadByKeyword) {
    const struct {
        std::string_view text;
        bool ranks;
        std::optional<PathData> type;
    } cases[] = {
        {"Adjacency", false, PathData::adjacency},
        {"none", false, PathData::adjacency},
        {"Strengths", false, PathData::strengths},
        {"capacity", false, PathData::strengths},
        {"Costs/Ranks", false, PathData::costs},
        {"distances", false, PathData::costs},
        {"Ranks", false, std::nullopt},
        {"Ranks", true, PathData::costs},
        {"Probabilities", false, PathData::probabilities},
        {"xyz", true, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DataTypeFromText(c.text, c.ranks), c.type) << c.text;
    EXPECT_EQ(DataTypeName(PathData::costs, true), "COSTS/RANKS");
}

TEST(PathLengths, BreadthFirstOnZeroOneDataAgreesWithTheCheapestPaths) {
    const tsmat x = random_network(30, 0.06, Ties::directed, 8);
    const timat shortest = optimal_path_lengths(x, PathData::adjacency);
    const timat cheapest = OptimalPathEdgeCounts(x, cheapest_path);
    for (int i = 1; i <= 30; ++i) {
        for (int j = 1; j <= 30; ++j) {
            if (i != j) {
                ASSERT_EQ(shortest(i, j), cheapest(i, j)) << i << " " << j;
            }
        }
    }
}

TEST(PathLengths, ValuedLengthsAreHeldAsSixteenBitCells) {
    // A path 1 - 2 - 3 with the tie 1 - 2 of the first value and 2 - 3 of the second: lengths 1-2, 2-3 and 1-3.
    struct Case {
        float first, second;
        int one_two, two_three, one_three;
    };
    const Case cases[] = {
        {2, 3, 2, 3, 5},
        {20000, 12766, 20000, 12766, 32766},
        {20000, 12767, 20000, 12767, 32766},
        {5e7F, 1, 32766, 1, 32766},
        {2e9F, 2e9F, 32766, 32766, 32766},
        {0.3F, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        tsmat x(3, 3);
        x(1, 2) = x(2, 1) = c.first;
        x(2, 3) = x(3, 2) = c.second;
        const timat lengths = optimal_path_lengths(x, PathData::adjacency);
        EXPECT_EQ(lengths(1, 2), c.one_two) << c.first;
        EXPECT_EQ(lengths(2, 3), c.two_three) << c.first;
        EXPECT_EQ(lengths(1, 3), c.one_three) << c.first;
    }
}

TEST(PathLengths, FrequenciesOfEachLengthFromAndToEachNode) {
    // A path 1-2-3: node 2 has two others at length 1, the ends one at 1 and one at 2.
    tsmat profiles(3, 6);
    EXPECT_EQ(
        add_length_frequencies(profiles, 0, optimal_path_lengths(network(3, {{1, 2}, {2, 3}}), PathData::adjacency)),
        2);
    EXPECT_TRUE(has_cells(profiles, {{1, 1, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}}));
    // Directed 1 -> 2: lengths out first, then in, 2 standing for no path.
    tsmat directed(2, 12);
    EXPECT_EQ(add_length_frequencies(directed, 0,
                                     optimal_path_lengths(network(2, {{1, 2}}, Ties::directed), PathData::adjacency)),
              4);
    EXPECT_TRUE(has_cells(directed, {{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
}

TEST(SortedProfiles, CompareTheSortedValuesAsFarAsBothGo) {
    // Rows 1 and 2 hold the same values in another order; row 3 has a missing cell, so only two values count.
    const tsmat x = matrix_of({{0, 1, 2}, {2, 0, 1}, {5, NA, 0}});
    tsmat sums(3, 3);
    add_sorted_profile_differences(sums, x, true);
    // Rows: (0 1 2) and (0 1 2); columns (0 2 5) and (1 0 NA) sorted (0 1): 0 + 1.
    EXPECT_EQ(sums(2, 1), 0 + 1);
    // A cycle: every row and column alike.
    tsmat cycle = network(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    to_reciprocal_geodesics(cycle);
    EXPECT_EQ(cycle(1, 2), 3);
    EXPECT_EQ(cycle(1, 3), 1.5);
    tsmat zero(4, 4);
    add_sorted_profile_differences(zero, cycle, false);
    for (const float cell : zero.cells()) EXPECT_EQ(cell, 0);
}

}  // namespace
}  // namespace kovalt::test

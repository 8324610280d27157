#include "numeric/clustering/concor.h"

#include <bit>
#include <cstdint>
#include <random>

#include <gmock/gmock.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ConcorRowCorrelation, PearsonOverAllColumnsAndConstantRowsGiveTheirValue) {
    const tsmat m = matrix_of({{1, 2, 3}, {2, 4, 6}, {3, 2, 1}, {5, 5, 5}, {7, 7, 7}});
    EXPECT_NEAR(ConcorRowCorrelation(m, 1, 2), 1, 1e-6);
    EXPECT_NEAR(ConcorRowCorrelation(m, 1, 3), -1, 1e-6);
    EXPECT_EQ(ConcorRowCorrelation(m, 4, 5), 0);
    EXPECT_EQ(ConcorRowCorrelation(m, 1, 4, -9), -9);
}

TEST(ConcorSplit, SplitsStructurallyEquivalentNodesApart) {
    // Nodes 1 and 2 send to 3 and 4, which send back: two positions.
    tsmat m = matrix_of({{0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(ConcorSplit(m), tivec(std::vector<int>{1, 1, 2, 2}));
    // Two rows that correlate negatively part, positively stay together; no iterations put all but node 1 apart.
    tsmat opposed = matrix_of({{1, 0}, {0, 1}});
    EXPECT_EQ(ConcorSplit(opposed), tivec(std::vector<int>{1, 2}));
    tsmat alike = matrix_of({{1, 0}, {2, 0}});
    EXPECT_EQ(ConcorSplit(alike), tivec(std::vector<int>{1, 1}));
    tsmat untouched = matrix_of({{1, 0}, {2, 0}});
    EXPECT_EQ(ConcorSplit(untouched, {.iterations = 0}), tivec(std::vector<int>{1, 2}));
    tsmat none;
    EXPECT_EQ(ConcorSplit(none).n(), 0);
}

TEST(BlockImageFit, SquaredCorrelationPerRelationAndMissingWithoutVariance) {
    const tsmat data = matrix_of({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    const tivec classes(std::vector<int>{1, 1, 2});
    const tsmat image = matrix_of({{1, 0}, {0, 0}});
    const tsmat flat = matrix_of({{0.5, 0.5}, {0.5, 0.5}});
    const std::vector<float> fits = BlockImageFit({data, data}, {image, flat}, classes, classes, false);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_NEAR(fits[0], 1, 1e-6);
    EXPECT_EQ(fits[1], static_cast<float>(missing));
}

/// Nodes 1, 2 and 4 alike, and 3, 5 and 6 alike, each group against the other.
const ConcorOptions positional = positional_concor(0.8f, 25);

const tsmat two_camps = matrix_of({{1, .8, -.6, .7, -.5, -.4},
                                   {.8, 1, -.5, .6, -.7, -.6},
                                   {-.6, -.5, 1, -.4, .7, .9},
                                   {.7, .6, -.4, 1, -.6, -.5},
                                   {-.5, -.7, .7, -.6, 1, .8},
                                   {-.4, -.6, .9, -.5, .8, 1}});

TEST(Concor, SplitsABlockByItsIteratedCorrelations) {
    const std::vector<int> everyone{1, 2, 3, 4, 5, 6};
    const ConcorHalves halves = ConcorIterateAndSplit(two_camps, everyone, positional);
    EXPECT_THAT(halves.first, ElementsAre(1, 2, 4));
    EXPECT_THAT(halves.second, ElementsAre(3, 5, 6));
    // Within a block of the second camp, its first node leads the first half.
    const std::vector<int> camp{5, 3, 6};
    const ConcorHalves within = ConcorIterateAndSplit(two_camps, camp, positional);
    EXPECT_EQ(within.first.front(), 5);
    EXPECT_EQ(within.first.size() + within.second.size(), 3);
}

TEST(Concor, MissingCellsDropOutOfTheirPairs) {
    tsmat gaps = two_camps;
    for (int i = 1; i <= 6; ++i) gaps(i, i) = static_cast<float>(missing);
    const std::vector<int> everyone{1, 2, 3, 4, 5, 6};
    const ConcorHalves halves = ConcorIterateAndSplit(gaps, everyone, positional);
    EXPECT_THAT(halves.first, ElementsAre(1, 2, 4));
    // Rows without a common present cell correlate 0; constant rows 1 with each other and 0 with the rest.
    const tsmat apart = matrix_of({{1, NA, 2}, {NA, 3, NA}, {5, 5, 5}, {7, 7, 7}});
    const tsmat r = correlate_rows(apart, positional);
    EXPECT_EQ(r(1, 2), 0);
    EXPECT_EQ(r(3, 4), 1);
    EXPECT_EQ(r(1, 3), 0);
}

TEST(Concor, AnIterationLimitBelowOneStillSplitsOnce) {
    const std::vector<int> everyone{1, 2, 3, 4, 5, 6};
    // No criterion is ever met, so the one iteration that runs decides.
    EXPECT_THAT(ConcorIterateAndSplit(two_camps, everyone, positional_concor(1.5f, 0)).first, ElementsAre(1, 2, 4));
    EXPECT_THAT(ConcorIterateAndSplit(two_camps, std::vector<int>{2}, positional).second, IsEmpty());
}

TEST(Concor, EveryPairCorrelatesAsItDoesOnItsOwn) {
    // Nine rows, so that the last group of four is short; one row constant, and some cells missing.
    std::mt19937 random(4);
    tsmat m(9, 7);
    for (float& cell : m.cells()) cell = static_cast<float>(random() % 1000) / 37.0f;
    for (int j = 1; j <= 7; ++j) m(5, j) = 2;
    m(3, 2) = m(8, 6) = static_cast<float>(missing);
    for (const ConcorOptions& options : {ConcorOptions{}, positional}) {
        const tsmat r = correlate_rows(m, options);
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= i; ++j) {
                const float alone = concor_correlation(m.row(i), m.row(j), options);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(r(i, j)), std::bit_cast<std::uint32_t>(alone)) << i << " " << j;
                ASSERT_EQ(r(j, i), r(i, j));
            }
        }
    }
    // Rows without columns have no correlation.
    EXPECT_EQ(correlate_rows(tsmat(3, 0), {})(2, 1), static_cast<float>(missing));
}

}  // namespace
}  // namespace kovalt::test

#include "numeric/clustering/concor.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Nodes 1, 2 and 4 alike, and 3, 5 and 6 alike, each group against the other.
const tsmat two_camps = matrix_of({{1, .8, -.6, .7, -.5, -.4},
                                   {.8, 1, -.5, .6, -.7, -.6},
                                   {-.6, -.5, 1, -.4, .7, .9},
                                   {.7, .6, -.4, 1, -.6, -.5},
                                   {-.5, -.7, .7, -.6, 1, .8},
                                   {-.4, -.6, .9, -.5, .8, 1}});

TEST(Concor, SplitsABlockByItsIteratedCorrelations) {
    const std::vector<int> everyone{1, 2, 3, 4, 5, 6};
    const ConcorHalves halves = ConcorIterateAndSplit(two_camps, everyone);
    EXPECT_THAT(halves.first, ElementsAre(1, 2, 4));
    EXPECT_THAT(halves.second, ElementsAre(3, 5, 6));
    EXPECT_GE(halves.iterations, 1);
    // Within a block of the second camp, its first node leads the first half.
    const std::vector<int> camp{5, 3, 6};
    const ConcorHalves within = ConcorIterateAndSplit(two_camps, camp);
    EXPECT_EQ(within.first.front(), 5);
    EXPECT_EQ(within.first.size() + within.second.size(), 3);
}

TEST(Concor, MissingCellsDropOutOfTheirPairs) {
    tsmat gaps = two_camps;
    for (int i = 1; i <= 6; ++i) gaps(i, i) = static_cast<float>(missing);
    const std::vector<int> everyone{1, 2, 3, 4, 5, 6};
    const ConcorHalves halves = ConcorIterateAndSplit(gaps, everyone);
    EXPECT_THAT(halves.first, ElementsAre(1, 2, 4));
    // Rows without a common present cell correlate 0; constant rows 1 with each other and 0 with the rest.
    const tsmat apart = matrix_of({{1, NA, 2}, {NA, 3, NA}, {5, 5, 5}, {7, 7, 7}});
    const tsmat r = correlate_rows(apart);
    EXPECT_EQ(r(1, 2), 0);
    EXPECT_EQ(r(3, 4), 1);
    EXPECT_EQ(r(1, 3), 0);
}

TEST(Concor, AnIterationLimitBelowOneStopsAfterTheFirst) {
    const std::vector<int> everyone{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ConcorIterateAndSplit(two_camps, everyone, {.threshold = 1.5f, .max_iterations = 0}).iterations, 1);
    EXPECT_EQ(ConcorIterateAndSplit(two_camps, everyone, {.threshold = 1.5f, .max_iterations = 7}).iterations, 7);
    EXPECT_THAT(ConcorIterateAndSplit(two_camps, std::vector<int>{2}).second, IsEmpty());
}

}  // namespace
}  // namespace kovalt::test

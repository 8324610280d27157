#include "numeric/similarity/profile_pairs.h"

#include <random>

#include <gmock/gmock.h>

#include "base/values.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

double measured(ProfileMeasure measure, std::vector<double> x, std::vector<double> y) { return measure(x, y); }

TEST(AffiliationMeasures, FollowTheirDefinitionsOverPresentPairs) {
    const double NA = missing;
    EXPECT_EQ(measured(ProfileCodeviation, {1, 2, 3}, {1, 2, 3}), 2);
    EXPECT_EQ(measured(ProfileCrossMinimums, {1, 2, NA}, {2, 1, 5}), 2);
    EXPECT_EQ(measured(ProfileLargestCrossMinimum, {-1, -2}, {-3, 4}), 0);
    EXPECT_EQ(measured(ProfileLargestCrossMinimum, {NA}, {1}), missing);
    EXPECT_DOUBLE_EQ(measured(ProfileIdentityCoefficient, {1, 2}, {2, 1}), 0.8);
    EXPECT_EQ(measured(ProfileIdentityCoefficient, {0, NA}, {0, 1}), missing);
    EXPECT_EQ(measured(ProfileOverlapOverSmallerTotal, {1, 2}, {2, 0}), 1);
    EXPECT_EQ(measured(ProfileOverlapOverSmallerTotal, {1, 2}, {0, 0}), missing);
    // a = b = c = d = 1, so ad = bc; then a = 2, b = 0, c = 1, d = 2.
    EXPECT_EQ(measured(ProfileBonacich72, {1, 1, 0, 0}, {1, 0, 1, 0}), 0.5);
    EXPECT_EQ(measured(ProfileBonacich72, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}), 1);
    EXPECT_EQ(measured(ProfileBonacich72, {1, NA}, {NA, 1}), missing);
}

TEST(RowPairMatrix, CountsZeroOneRowsByBitsAsTheMeasuresWould) {
    std::mt19937 random(7);
    std::bernoulli_distribution tie(0.3);
    tsmat m(12, 130);
    for (float& cell : m.cells()) cell = tie(random) ? 1 : 0;
    std::ranges::fill(m.row(3), 0.0f);
    const ProfileMeasure counting[] = {
        ProfileCrossProducts,       ProfileCrossMinimums,       VectorMatchProportion,          ProfilePositiveMatches,
        ProfileIdentityCoefficient, ProfileLargestCrossMinimum, ProfileOverlapOverSmallerTotal, ProfileBonacich72};
    for (const ProfileMeasure measure : counting) {
        const tsmat result = row_pair_matrix(m, measure);
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nr(); ++j) {
                const std::vector<double> x(m.row(i).begin(), m.row(i).end()), y(m.row(j).begin(), m.row(j).end());
                const double expected = measure(x, y);
                ASSERT_EQ(result(i, j), is_missing(expected) ? missing_as<float> : static_cast<float>(expected))
                    << i << " " << j;
            }
        }
    }
}

TEST(RowPairMatrix, LeavesOutNotANumberAsMissing) {
    tsmat m(2, 3);
    m.row(1)[0] = 1;
    m.row(1)[1] = std::nanf("");
    m.row(2)[1] = 5;
    const tsmat result = row_pair_matrix(m, VectorMatchProportion);
    EXPECT_TRUE(has_cells(result, {{1, 0.5f}, {0.5f, 1}}));
}

}  // namespace
}  // namespace kovalt::test

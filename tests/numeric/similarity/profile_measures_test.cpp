#include "numeric/similarity/profile_measures.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(ProfileMeasures, UseOnlyThePairsThatArePresent) {
    const tdvec x{1, 2, NA, 0, 0};
    const tdvec y{1, 4, 5, 0, 3};
    const std::pair<ProfileMeasure, double> cases[] = {
        {VectorEuclideanDistance, std::sqrt(13)},
        {VectorManhattanDistance, 5},
        {VectorMeanAbsDifference, 1.25},
        {VectorNormedSSD, 13.0 / (5 * 26)},
        {VectorMatchProportion, 0.5},
        {VectorNonMatchProportion, 0.5},
        {VectorMismatchCount, 2},
        {VectorPositiveMatchProportion, 1.0 / 3},
        {VectorJaccardDistance, 2.0 / 3},
        {VectorCorrelation, 3 / std::sqrt(2.75 * 10)},
    };
    for (const auto& [measure, expected] : cases) {
        EXPECT_NEAR(measure(x, y), expected, 1e-12);
        EXPECT_EQ(measure(tdvec{1, NA}, tdvec{NA, 1}), measure == VectorMismatchCount ? 0 : NA);
    }
}

TEST(ProfileMeasures, ConstantProfiles) {
    const tdvec zeros(2);
    EXPECT_EQ(VectorCorrelation(zeros, tdvec{1, 2}), 0);
    EXPECT_EQ(VectorCorrelation(zeros, tdvec{3, 3}), 1);
    EXPECT_EQ(VectorJaccardDistance(zeros, zeros), NA);
    EXPECT_EQ(VectorNormedSSD(zeros, tdvec{1, 2}), NA);
}

}  // namespace
}  // namespace kovalt::test

#include "numeric/partition_search/seed_partition.h"

#include <cmath>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

/// The distances of points on a line.
tsmat distances_of_points(const std::vector<float>& points) {
    tsmat d(std::ssize(points), std::ssize(points));
    for (int i = 1; i <= d.nr(); ++i) {
        for (int j = 1; j <= d.nr(); ++j) d(i, j) = std::abs(points[i - 1] - points[j - 1]);
    }
    return d;
}

TEST(SeedPartition, GroupsAroundFarApartSeeds) {
    const tsmat d = distances_of_points({0, 10, 1, 4, 8});
    EXPECT_THAT(InitialPartitionFromSeeds(d, 1), ElementsAre(2, 1, 2, 2, 1));
    EXPECT_THAT(InitialPartitionFromSeeds(d, 3), ElementsAre(2, 1, 3, 3, 1));
    EXPECT_THAT(InitialPartitionFromSeeds(d, 9), ElementsAre(2, 1, 3, 5, 4));
    EXPECT_THAT(InitialPartitionFromSeeds(d, 2, Proximity::similarity), ElementsAre(2, 2, 1, 2, 2));
}

TEST(SeedPartition, SkipsMissingProximities) {
    // The missing distance of 1 and 2 would be the largest of all if it were taken as a number.
    const tsmat distances = matrix_of({{0, NA, 1, 5}, {NA, 0, 4, 2}, {1, 4, 0, 1}, {5, 2, 1, 0}});
    const tivec groups = InitialPartitionFromSeeds(distances, 2);
    EXPECT_THAT(std::vector<int>(groups.begin(), groups.end()), ElementsAre(2, 1, 1, 1));
    // Similarities: the least alike pair are the seeds, and each node joins the seed it is most like.
    const tsmat close_pairs = matrix_of({{0, 5, 1, 1}, {5, 0, 1, 1}, {1, 1, 0, 3}, {1, 1, 3, 0}});
    const tivec by_similarity = InitialPartitionFromSeeds(close_pairs, 2, Proximity::similarity);
    EXPECT_EQ(by_similarity[1], by_similarity[2]);
    EXPECT_EQ(by_similarity[3], by_similarity[4]);
    EXPECT_NE(by_similarity[1], by_similarity[3]);
}

}  // namespace
}  // namespace kovalt::test

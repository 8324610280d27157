#include "numeric/clustering/greedy_modularity.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(GreedyModularity, HandWorkedPartitions) {
    // Two triangles, {1, 4, 5} and {2, 3, 6}, numbered by their highest members.
    const tsmat triangles = network(6, {{1, 4}, {1, 5}, {4, 5}, {2, 3}, {2, 6}, {3, 6}});
    const GreedyModularity two = GreedyModularityClustering(triangles, 2);
    EXPECT_THAT(two.partition, ElementsAre(1, 2, 2, 1, 1, 2));
    EXPECT_FLOAT_EQ(two.q, 0.5);

    const GreedyModularity one = GreedyModularityClustering(triangles, 1);
    EXPECT_THAT(one.partition, ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_NEAR(one.q, 0, 1e-6);
    EXPECT_THAT(GreedyModularityClustering(triangles, 0).partition, ElementsAre(1, 1, 1, 1, 1, 1));

    // As many groups as nodes leave each alone: every node sends a sixth of the weight.
    for (const int k : {6, 7}) {
        const GreedyModularity alone = GreedyModularityClustering(triangles, k);
        EXPECT_THAT(alone.partition, ElementsAre(1, 2, 3, 4, 5, 6));
        EXPECT_FLOAT_EQ(alone.q, -6 / 36.f);
    }

    // A loop counts for nothing.
    tsmat looped = triangles;
    looped(2, 2) = 5;
    EXPECT_THAT(GreedyModularityClustering(looped, 2).partition, ElementsAre(1, 2, 2, 1, 1, 2));
}

TEST(GreedyModularity, AZeroSumIsRefused) {
    for (const tsmat& weights : {tsmat(1, 1), tsmat(3, 3), matrix_of({{4, 1}, {-1, 0}})}) {
        try {
            (void)GreedyModularityClustering(weights, 2);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Adjacency matrix sums to zero.");
        }
    }
}

TEST(BestTwoClassSplit, CutsWhereTheClassCorrelatesBest) {
    struct Case {
        std::vector<float> scores;
        std::vector<int> classes;
        int end;
    };
    const Case cases[] = {
        {{5, 4, 1, 0}, {1, 1, 0, 0}, 2},
        {{0, 4, 5, 1}, {0, 1, 1, 0}, 2},
        // A missing score takes no part.
        {{5, missing, 4, 1, 0}, {1, 0, 1, 0, 0}, 3},
        // No correlation has a value, so no class is chosen.
        {{3, 3, 3}, {0, 0, 0}, 0},
        {{7}, {0}, 0},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        tivec result;
        EXPECT_EQ(BestTwoClassSplit(result, tsvec(c.scores)), c.end);
        EXPECT_THAT(result, ElementsAreArray(c.classes));
    }
}

}  // namespace
}  // namespace kovalt::test

#include "numeric/clustering/cluster_adequacy.h"

#include <random>

#include "core/renumber.h"
#include "numeric/clustering/hierarchical_clustering.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(ClusterAdequacy, HandWorkedPartitions) {
    // Two pairs with a tie each, split into the pairs: every tie within, none between.
    const tsmat pairs = matrix_of({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}});
    const timat partitions = matrix_of<timat>({{7, 1, 1}, {7, 1, 2}, {3, 2, 1}, {3, 2, 2}});
    const tsmat table = ClusterAdequacy(pairs, partitions, false);
    EXPECT_THAT(table.rdvn[3], "Q-prime");
    EXPECT_EQ(table.title, "Measures of cluster adequacy");
    // Split into the pairs: eta 1, Q 0.5, Q' 1, E-I -1. Across the pairs: every tie between clusters, and for each
    // cluster Q adds (0 - 2 * 2 / 4) / 4.
    EXPECT_TRUE(has_cells(table, {{1, 1, -0.5}, {0.5, 0.5, -0.5}, {1, 1, -1}, {-1, -1, 1}}));

    // One cluster, and a network without ties, have no measures.
    EXPECT_TRUE(
        has_cells(ClusterAdequacy(pairs, matrix_of<timat>({{1}, {1}, {1}, {1}}), false), {{NA}, {NA}, {NA}, {NA}}));
    const tsvec without_ties = AdequacyOfPartition(tsmat(4, 4), tivec(std::vector{1, 1, 2, 2}), false);
    EXPECT_THAT(without_ties, ElementsAre(NA, NA, NA, NA));
    // The diagonal counts only when asked: a loop on node 1 is then a tie within its cluster.
    tsmat looped = pairs;
    looped(1, 1) = 2;
    EXPECT_FLOAT_EQ(AdequacyOfPartition(looped, tivec(std::vector{1, 2, 1, 2}), false)[4], 1);
    EXPECT_FLOAT_EQ(AdequacyOfPartition(looped, tivec(std::vector{1, 2, 1, 2}), true)[4], (4 - 2) / 6.f);
}

/// Random proximities with some missing, clustered, and each level numbered by first appearance.
struct Clustered {
    tsmat proximities;
    timat levels;
    tsvec values;
};

Clustered clustered_at_random(int n, unsigned seed) {
    std::mt19937 draws(seed);
    std::uniform_int_distribution<int> cell(0, 9);
    Clustered c{tsmat(n, n), {}, {}};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) c.proximities(i, j) = cell(draws) == 0 ? missing : static_cast<float>(cell(draws));
    }
    tsmat symmetric = c.proximities;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) symmetric(i, j) = symmetric(j, i);
    }
    Hierarchy h = JohnsonClusteringToMatrix(symmetric, Proximity::similarity, Linkage::weighted_average);
    c.levels = h.partitions;
    for (int r = 1; r <= c.levels.nr(); ++r) {
        const tivec codes = simplerenumber(tivec(std::vector(c.levels.row(r).begin(), c.levels.row(r).end()))).codes;
        std::ranges::copy(codes, c.levels.row(r).begin());
    }
    c.values = h.levels;
    return c;
}

TEST(SummarizeHierarchy, FollowingTheMergesGivesWhatEachLevelGivesOnItsOwn) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const Clustered c = clustered_at_random(23, seed);
        const HierarchySummary summary = summarize_hierarchy(c.proximities, c.levels, c.values, true);
        ASSERT_EQ(summary.adequacy.nc(), c.levels.nr());
        for (int r = 1; r <= c.levels.nr(); ++r) {
            const tivec level(std::vector(c.levels.row(r).begin(), c.levels.row(r).end()));
            const tsvec alone = AdequacyOfPartition(c.proximities, level, false);
            for (int m = 1; m <= 4; ++m) {
                const float merged = summary.adequacy(m, r);
                if (is_missing(alone[m])) {
                    EXPECT_TRUE(is_missing(merged)) << "level " << r;
                } else {
                    EXPECT_NEAR(merged, alone[m], 1e-5) << "level " << r << " measure " << m;
                }
            }
        }
        // A pair's ultrametric is the value of the first level that joins it.
        for (int i = 1; i <= c.levels.nc(); ++i) {
            for (int j = 1; j <= c.levels.nc(); ++j) {
                int r = 1;
                while (c.levels(r, i) != c.levels(r, j)) ++r;
                EXPECT_EQ(summary.ultrametric(i, j), i == j ? 0.f : c.values[r]) << i << ", " << j;
            }
        }
    }
}

TEST(SummarizeHierarchy, SizesAndRefusals) {
    const tsmat proximities(4, 4, 1);
    const timat levels = matrix_of<timat>({{1, 2, 3, 1}, {1, 1, 2, 1}, {1, 1, 1, 1}});
    const HierarchySummary summary = summarize_hierarchy(proximities, levels, tsvec(3, 1), false);
    EXPECT_TRUE(has_cells(summary.sizes, {{0.5, 0.75, 1}, {0.25, 0.25, NA}, {0.25, NA, NA}}));
    EXPECT_THAT(summary.sizes.rdvn[3], "CL3");
    EXPECT_EQ(summary.ultrametric.nr(), 0);

    const timat not_nested = matrix_of<timat>({{1, 1, 2, 2}, {1, 2, 2, 1}});
    EXPECT_THROW((void)summarize_hierarchy(proximities, not_nested, tsvec(2), false), Error);
    const timat not_first_appearance = matrix_of<timat>({{2, 1, 1, 1}});
    EXPECT_THROW((void)summarize_hierarchy(proximities, not_first_appearance, tsvec(1), false), Error);
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks hierarchical clustering against hand-worked results and a slow reference that scans the
 * pairs anew for each merge. Both name a cluster by its highest node, so partitions compare label
 * for label. Row L of a partition matrix holds each node's cluster at level L. The last cases
 * cover the printed diagram with its saved dataset, and merging by modularity.
 */
#include <random>

#include "core/cell_loops.h"
#include "numeric/clustering/clustering_report.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::FloatNear;
using enum Proximity;

/// Points on a line.
tsmat distances_among(const std::vector<float>& points) {
    tsmat d(std::ssize(points), std::ssize(points));
    for (int i = 1; i <= d.nr(); ++i) {
        for (int j = 1; j <= d.nr(); ++j) d(i, j) = std::abs(points[i - 1] - points[j - 1]);
    }
    return d;
}

/// The textbook way: all pairs are scanned for every merge.
std::pair<Rows, tsvec> by_full_scans(tsmat p, Proximity kind, Linkage linkage) {
    // A present value beats a missing one, so missing pairs merge only when no others remain.
    // Equal values are not closer, which leaves ties with the first pair found.
    const auto closer = [&](float a, float b) {
        return !is_missing(a) && (is_missing(b) || (kind == similarity ? a > b : a < b));
    };
    std::vector<int> live(p.nr());
    std::iota(live.begin(), live.end(), 1);
    std::vector<double> cluster(live.begin(), live.end());
    Rows partitions;
    tsvec levels;
    while (live.size() > 1) {
        int high = live[1], low = live[0];
        // Only cells below the diagonal choose the merge. As live stays ascending, a tie goes to
        // the lowest row, then the lowest column.
        for (const int i : live) {
            for (const int j : live) {
                if (j < i && closer(p(i, j), p(high, low))) high = i, low = j;
            }
        }
        // A merge at the same value as the last level opens no new one; its partition replaces
        // that level's row. Missing equals itself here, so missing merges share a level too.
        if (levels.isempty() || levels[levels.n()] != p(high, low)) levels.append(p(high, low));
        // Sizes are counted before low is relabelled, or its count would be 0.
        const double sa = std::ranges::count(cluster, high), sb = std::ranges::count(cluster, low);
        std::ranges::replace(cluster, low, high);
        partitions.resize(levels.n());
        partitions.back() = cluster;
        std::erase(live, low);
        for (const int k : live) {
            const double a = p(high, k), b = p(low, k);
            // Linkage indexes this array, so the order must match: closer, farther, mean weighted
            // by size, plain mean.
            const double rules[] = {closer(a, b) ? a : b, closer(a, b) ? b : a, (a * sa + b * sb) / (sa + sb),
                                    (a + b) / 2};
            // With one side missing, the other is taken as it is. Both triangles are written
            // because later merges read whole rows.
            p(high, k) = p(k, high) = is_missing(a) ? b : is_missing(b) ? a : rules[static_cast<int>(linkage)];
        }
    }
    return {partitions, levels};
}

TEST(JohnsonClustering, EachLinkageOnAHandWorkedCase) {
    // Nodes 1 and 3 join at 1, which puts them 3 or 4 from node 4 (mean 3.5) and 9 or 10 from node
    // 2 (mean 9.5). Node 4 itself is 6 from node 2, so the last level is 6, 10, (2 * 9.5 + 6) / 3
    // = 25 / 3 or (9.5 + 6) / 2 = 7.75.
    const std::pair<Linkage, tsvec> cases[] = {{Linkage::single, {1, 3, 6}},
                                               {Linkage::complete, {1, 4, 10}},
                                               {Linkage::weighted_average, {1, 3.5, 25 / 3.f}},
                                               {Linkage::simple_average, {1, 3.5, 7.75}}};
    for (const auto& [linkage, levels] : cases) {
        const Hierarchy h = JohnsonClusteringToMatrix(distances_among({0, 10, 1, 4}), dissimilarity, linkage);
        EXPECT_EQ(h.levels, levels);
        EXPECT_TRUE(has_cells(h.partitions, {{3, 2, 3, 4}, {4, 2, 4, 4}, {4, 4, 4, 4}}));
    }
}

TEST(JohnsonClustering, AgreesWithFullScansAmidTiesGapsAndAsymmetry) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 400; ++trial) {
        tsmat p(2 + trial % 23, 2 + trial % 23);
        // Two to seven distinct values make ties frequent; about 0, 45 or 90 percent of the cells
        // are missing.
        const unsigned values = 2 + random() % 6, percent_missing = random() % 3 * 45;
        for (float& cell : p.cells()) cell = random() % 100 < percent_missing ? missing : random() % values - 1.0;
        // A symmetric matrix is kept in one triangle.
        if (trial % 3 == 0) for_each_mirrored_pair(p, [](float& below, float& above) { above = below; });
        const auto kind = static_cast<Proximity>(trial % 2);
        const auto linkage = static_cast<Linkage>(trial / 2 % 4);
        const auto [partitions, levels] = by_full_scans(p, kind, linkage);
        const Hierarchy h = JohnsonClusteringToMatrix(p, kind, linkage);
        ASSERT_EQ(rows_of(h.partitions), partitions) << trial;
        ASSERT_EQ(h.levels, levels) << trial;
        // What is saved a node at a time, from the merges alone.
        const MergeHistory merges = JohnsonMerges(p, kind, linkage);
        std::vector<int> clusters(merges.levels().n());
        for (int node = 1; node <= p.nr(); ++node) {
            merges.clusters_of(node, clusters);
            for (int level = 1; level <= h.partitions.nr(); ++level)
                ASSERT_EQ(clusters[level - 1], h.partitions(level, node)) << trial;
        }
    }
}

TEST(JohnsonClustering, EqualProximitiesFormOneLevel) {
    for (const Proximity kind : {similarity, dissimilarity}) {
        const Hierarchy h = JohnsonClusteringToMatrix(tsmat(5, 5, 2), kind, Linkage::simple_average);
        EXPECT_TRUE(has_cells(h.partitions, {{5, 5, 5, 5, 5}}));
        EXPECT_THAT(h.levels, ElementsAre(2));
    }
}

TEST(JohnsonClustering, MissingPairsMergeLastInOneLevel) {
    const tsmat p = matrix_of({{0, NA, 2, NA}, {NA, 0, NA, NA}, {2, NA, 0, NA}, {NA, NA, NA, 0}});
    const Hierarchy h = JohnsonClusteringToMatrix(p, similarity, Linkage::weighted_average);
    EXPECT_TRUE(has_cells(h.partitions, {{3, 2, 3, 4}, {4, 4, 4, 4}}));
    EXPECT_THAT(h.levels, ElementsAre(2, FloatEq(missing)));
    // A lone node has nothing to merge, yet still gets one partition row.
    EXPECT_TRUE(has_cells(JohnsonClusteringToMatrix(tsmat(1, 1), similarity, Linkage::single).partitions, {{1}}));
}

TEST(JohnsonClustering, PrintsTheDiagramAndSavesThePartitions) {
    const ScratchFolder folder;
    tsmat d = distances_among({0, 10, 1, 4});
    d.cdvn = {"a", "b", "c", "d"};
    // No linkage is named; the last level, 8.333 = 25 / 3, shows that the default weights by
    // cluster size.
    const ClusteringOptions options{.kind = dissimilarity, .title = "Points"};
    EXPECT_EQ(printed([&](TextSink& out) { JohnsonClustering(out, d, "part", options); }), R"(POINTS

        b a c d

Level   2 1 3 4
-----   - - - -
1.000   . XXX .
3.500   . XXXXX
8.333   XXXXXXX


)");
    const tsmat saved = read_dataset("part");
    // Saved with a row per node and a column per level, the transpose of Hierarchy::partitions.
    EXPECT_TRUE(has_cells(saved, {{3, 4, 4}, {2, 2, 4}, {3, 4, 4}, {4, 4, 4}}));
    EXPECT_EQ(saved.title, "Partition Indicator Matrix");
    EXPECT_THAT(saved.rdvn, ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(saved.cdvn, ElementsAre("1.000", "3.500", "8.333"));
    EXPECT_EQ(stored_type("part"), datatype::smallintdt);
    EXPECT_EQ(printed([&](TextSink& out) { JohnsonClustering(out, tsmat(250, 250), "part", options); }), "");
}

TEST(NewmanClustering, FindsTwoTrianglesAndCountsMissingAsNoTie) {
    tsmat m = network(6, {{1, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}, {4, 6}, {5, 6}});
    m(1, 6) = missing;
    const Hierarchy h = NewmanClustering(m, similarity);
    EXPECT_TRUE(has_cells(
        h.partitions,
        {{2, 2, 3, 4, 5, 6}, {3, 3, 3, 4, 5, 6}, {3, 3, 3, 4, 6, 6}, {3, 3, 3, 6, 6, 6}, {6, 6, 6, 6, 6, 6}}));
    // Levels are modularities. The seven ties count in both directions, 14 in all; with 1 and 2
    // joined, 2 of the 14 lie inside a cluster and the degree sums are 4, 3, 3, 2 and 2.
    EXPECT_THAT(h.levels[1], FloatNear(2 / 14. - (16 + 9 + 9 + 4 + 4) / 196., 1e-6));
    // With the two triangles formed, 12 of the 14 lie inside and each has degree sum 7: 2 * 49 /
    // 196 = 0.5.
    EXPECT_THAT(h.levels[4], FloatNear(12 / 14. - 0.5, 1e-6));
    EXPECT_THAT(NewmanClustering(tsmat(3, 3), similarity).levels, ElementsAre(0));
}

}  // namespace
}  // namespace kovalt::test

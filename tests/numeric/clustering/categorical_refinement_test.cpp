/*
 * Codes the ties of small networks and checks how a partition that starts as one class splits,
 * level by level, according to the classes of each node's alters. In the expected levels a class
 * bears the number of its first member, so node 5 alone is class 5.
 */
#include "numeric/clustering/categorical_refinement.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

std::vector<std::vector<int>> levels_of(const tsmat& network, AlterMatch match) {
    tsmat3 relations(network.nr(), network.nc(), 1);
    relations.level(1) = network;
    const BundleCodes bundles = BuildBundleCodes(relations);
    std::vector<std::vector<int>> levels;
    // The starting partition, all in class 1, comes back as the first level.
    for (const tivec& level : refine_by_alters(bundles.codes, tivec(network.nr(), 1), match)) {
        levels.emplace_back(level.begin(), level.end());
    }
    return levels;
}

using Levels = std::vector<std::vector<int>>;

TEST(BundleCodes, CodeEachBundleOnceInOrderOfAppearance) {
    // Out-ties first met as code 1, in-ties as 2.
    tsmat3 arcs(4, 4, 2);
    arcs.level(1) = network(4, {{1, 2}, {3, 4}}, Ties::directed);
    // A second relation with the same ties: the codes of the first relation's bundles are gone, and so are not
    // counted.
    arcs.level(2) = arcs.level(1);
    const BundleCodes bundles = BuildBundleCodes(arcs);
    EXPECT_EQ(bundles.distinct, 2);
    EXPECT_EQ(bundles.codes(1, 2), 1);
    EXPECT_EQ(bundles.codes(3, 4), 1);
    EXPECT_EQ(bundles.codes(2, 1), 2);
    EXPECT_EQ(bundles.codes(4, 3), 2);
    // Code 0 marks a pair with no tie in either direction.
    EXPECT_EQ(bundles.codes(1, 3), 0);
}

TEST(CategoricalRefinement, SetsAndCountsSplitAsFarAsTheyMust) {
    const tsmat arcs = network(4, {{1, 2}, {3, 4}}, Ties::directed);
    const tsmat star = network(5, {{1, 2}, {1, 3}, {1, 4}});
    const tsmat path = network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
    const tsmat tree = network(5, {{1, 2}, {1, 3}, {1, 4}, {4, 5}});
    // On the path, counts first part the ends, with one alter, from the rest; then node 3, with
    // two alters of class 2, leaves nodes 2 and 4, which have one. Sets see class 1 around every
    // node and split nothing.
    const struct {
        const tsmat& network;
        AlterMatch match;
        Levels levels;
    } cases[] = {
        {arcs, AlterMatch::class_sets, {{1, 1, 1, 1}, {1, 2, 1, 2}}},
        {arcs, AlterMatch::class_counts, {{1, 1, 1, 1}, {1, 2, 1, 2}}},
        {star, AlterMatch::class_sets, {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 5}}},
        {path, AlterMatch::class_sets, {{1, 1, 1, 1, 1}}},
        {path, AlterMatch::class_counts, {{1, 1, 1, 1, 1}, {1, 2, 2, 2, 1}, {1, 2, 3, 2, 1}}},
        {tree, AlterMatch::class_sets, {{1, 1, 1, 1, 1}}},
        {tree, AlterMatch::class_counts, {{1, 1, 1, 1, 1}, {1, 2, 2, 4, 2}, {1, 2, 2, 4, 5}}},
    };
    // Whole lists are compared, so a closing level that repeats the one before it would fail.
    for (const auto& c : cases) EXPECT_EQ(levels_of(c.network, c.match), c.levels);
}

}  // namespace
}  // namespace kovalt::test

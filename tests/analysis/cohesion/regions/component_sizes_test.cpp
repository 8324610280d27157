/*
 * Checks the measures of how a network is divided, computed from its component sizes and number of
 * nodes, on a split network, a whole one, a single node and none at all.
 */
#include "analysis/cohesion/regions/component_sizes.h"

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

namespace kovalt::test {
namespace {

TEST(ComponentSizeMeasures, SplitWholeAndSingleNode) {
    // Sizes 2, 1, 1 of 4 nodes: shares 1/2, 1/4, 1/4, and 2 of the 12 ordered pairs within a component.
    const ComponentSizeMeasures split = component_size_measures(tivec(std::vector<int>{2, 1, 1}), 4);
    // The ratio is (3 - 1) / (4 - 1) from three components and four nodes. Heterogeneity is 1 -
    // (1/4 + 1/16 + 1/16) = 0.625, and its largest value 1 - 1/4 = 0.75. Entropy is divided by log
    // 4, and fragmentation is 1 - 2/12.
    EXPECT_NEAR(split.ratio, 2.0 / 3, 1e-12);
    EXPECT_NEAR(split.heterogeneity, 0.625, 1e-12);
    EXPECT_NEAR(split.normalized_heterogeneity, 0.625 / 0.75, 1e-12);
    EXPECT_NEAR(split.entropy, 1.5 * std::log(2), 1e-12);
    EXPECT_NEAR(split.normalized_entropy, 0.75, 1e-12);
    EXPECT_NEAR(split.fragmentation, 5.0 / 6, 1e-12);

    const ComponentSizeMeasures whole = component_size_measures(tivec(std::vector<int>{3}), 3);
    EXPECT_EQ(whole.ratio, 0);
    EXPECT_EQ(whole.heterogeneity, 0);
    EXPECT_EQ(whole.fragmentation, 0);

    // One node is one whole component, whose pairs and largest values are none.
    const ComponentSizeMeasures lone = component_size_measures(tivec(std::vector<int>{1}), 1);
    EXPECT_EQ(std::tuple(lone.ratio, lone.heterogeneity, lone.normalized_heterogeneity, lone.entropy,
                         lone.normalized_entropy, lone.fragmentation),
              std::tuple(missing, 0.0, missing, 0.0, missing, missing));
    // Without nodes there are no shares either, so even heterogeneity and entropy are missing,
    // which are 0 for one node.
    const ComponentSizeMeasures none = component_size_measures(tivec(), 0);
    for (const double measure : {none.ratio, none.heterogeneity, none.normalized_heterogeneity, none.entropy,
                                 none.normalized_entropy, none.fragmentation})
        EXPECT_EQ(measure, missing);
}

}  // namespace
}  // namespace kovalt::test

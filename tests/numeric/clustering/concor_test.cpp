#include "numeric/clustering/concor.h"

#include <gtest/gtest.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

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

}  // namespace
}  // namespace kovalt::test

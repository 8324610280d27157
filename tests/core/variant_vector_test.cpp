/*
 * Checks a vector of doubles that can be searched, formatted, filled from text, scaled and sorted.
 */
#include "core/variant_vector.h"

#include "core/sorting.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;

TEST(VariantVector, LookUpIsExactWhereEqualIsNear) {
    tvvec v = {2, 2.00001, 2.5};
    // lookup passes over the nearby 2 at place 1, which equal would accept.
    EXPECT_EQ(v.lookup(2.00001), 2);
    EXPECT_EQ(v.lookup(2.0001), 0);
    EXPECT_TRUE(v.equal(1, 2));
    EXPECT_FALSE(v.equal(1, 3));
    EXPECT_EQ(v.iget(3), 2);  // halves go to the even neighbour
    EXPECT_EQ(v.formatted(3), "     2.500");
    EXPECT_EQ(v.sget(1), "2.000");
}

TEST(VariantVector, TextsThatAreNoNumberTakeTheFallback) {
    tvvec v(2);
    v.sput(1, "1.5", "0");
    v.sput(2, "tall", "0");
    EXPECT_THAT(v, ElementsAre(1.5, 0));
    // The fallback must itself be a number, or the call throws.
    EXPECT_THROW(v.sput(1, "tall", "short"), Error);
}

TEST(VariantVector, ScalingLeavesMissingCellsAlone) {
    tvvec v = {3, NA, -4};
    // Missing cells do not enter the length, which is 5 for 3 and -4.
    v.normalize();
    EXPECT_THAT(v, ElementsAre(DoubleEq(0.6), NA, DoubleEq(-0.8)));
    v = {2, NA, 8, -1};
    v.max1();
    EXPECT_THAT(v, ElementsAre(0.25, NA, 1, -0.125));
    // Without a positive largest value max1 leaves the vector alone; dividing by -2 would have
    // turned the sign.
    v = {-2, NA};
    v.max1();
    EXPECT_THAT(v, ElementsAre(-2, NA));
}

TEST(VariantVector, CopiesAndSorts) {
    const tvvec source = {5, 6, 7};
    tvvec v;
    // Nothing can be selected from an empty source, which is reported as false.
    EXPECT_FALSE(v.copydsl(tvvec(), tdsl({1})));
    EXPECT_TRUE(v.copydsl(source, tdsl({3, 1, 3})));
    EXPECT_THAT(v, ElementsAre(7, 5, 7));
    v.movefrom(source, 2);
    EXPECT_THAT(v, ElementsAre(5, 6, 7));
    tivec companion = {1, 2, 3};
    // The companion undergoes the same moves as the values, so it ends as the former places 3, 2,
    // 1.
    sort(v, order_from('D'), companion);
    EXPECT_THAT(v, ElementsAre(7, 6, 5));
    EXPECT_THAT(companion, ElementsAre(3, 2, 1));
    v.nafill();
    EXPECT_THAT(v, ElementsAre(NA, NA, NA));
}

}  // namespace
}  // namespace kovalt::test

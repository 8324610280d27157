/*
 * Runs the vector arithmetic on small literal vectors with missing values among them and compares
 * the returned position or the changed vector, positions counting from 1.
 */
#include "core/vector_math.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(VectorMath, AMissingFirstValueIsNoExtreme) {
    tdvec v{NA, 2, 8, 8, 1};
    EXPECT_EQ(indexoflargest(v), 3);
    EXPECT_EQ(indexofsmallest(v), 5);
    EXPECT_EQ(indexoflargest(tivec{missing_integer, 3, 7}), 3);
    EXPECT_EQ(indexoflargest(tivec{}), 1);
    EXPECT_EQ(getsum(v), 19);
    // Smallest plus largest, 1 + 8, less the value: 2 becomes 7 and 8 becomes 1, while the missing
    // value takes no part.
    reversevalues(v);
    EXPECT_THAT(v, ElementsAre(NA, 7, 1, 1, 8));
    max1(v);
    EXPECT_THAT(v, ElementsAre(NA, 0.875, 0.125, 0.125, 1));
}

TEST(VectorMath, AMissingSingleIsMissingInEveryRealVector) {
    const double widened = missing_as<float>;
    EXPECT_LT(widened, missing);
    for (const double x : {widened, 1e37, missing}) EXPECT_TRUE(is_missing(x));
    EXPECT_FALSE(is_missing(9.99e36));
    tevec v{widened, 2, 6};
    EXPECT_EQ(getsum(v), 8);
    EXPECT_EQ(indexoflargest(v), 3);
    recodena(v, 0);
    EXPECT_THAT(v, ElementsAre(0, 2, 6));

    tsvec singles{missing_as<float>, 2, 4};
    max1(singles);
    EXPECT_THAT(singles, ElementsAre(missing_as<float>, 0.5, 1));
}

TEST(VectorMath, LengthAndSign) {
    tdvec v{-3, missing_as<float>, -4};
    // The length is 5, from 9 + 16, so the factor 10 / 5 gives -6 and -8; positivize then turns
    // the signs, most being negative.
    normalize(v, 10);
    positivize(v);
    recodena(v, -1);
    EXPECT_THAT(v, ElementsAre(6, -1, 8));
    EXPECT_FALSE(mostlynegative(tivec{-1, -2, 3, 4}));
    tdvec zeros(2);
    normalize(zeros);
    EXPECT_THAT(zeros, ElementsAre(0, 0));
}

}  // namespace
}  // namespace kovalt::test

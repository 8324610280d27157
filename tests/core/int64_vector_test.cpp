/*
 * Checks that vector operations keep 64-bit values apart.
 */
#include "core/int64_vector.h"

#include <gmock/gmock.h>

#include "core/renumber.h"
#include "core/vector_math.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(Int64Vector, VectorOperationsKeepAllItsBits) {
    // Its low 32 bits equal 3, so shortening it would merge it with the first element. Of the two
    // equal largest values, the first wins.
    constexpr std::int64_t large = (std::int64_t{1} << 32) + 3;
    const ti64vec v{3, large, large, 4};
    EXPECT_EQ(indexoflargest(v), 2);
    EXPECT_THAT(simplerenumber(v).values, ElementsAre(3, large, 4));
    EXPECT_THAT(simplerenumber(v).counts, ElementsAre(1, 2, 1));
    EXPECT_EQ(sort_order(v)[2], 4);
}

}  // namespace
}  // namespace kovalt::test

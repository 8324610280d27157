#include "core/shuffle.h"

#include <gmock/gmock.h>

#include "base/random.h"

namespace kovalt::test {
namespace {

tivec shuffled(void (*routine)(tivec&), std::uint32_t seed) {
    const std::uint32_t former = std::exchange(RandSeed, seed);
    tivec v{5, 4, 3, 2, 1};
    routine(v);
    RandSeed = former;
    return v;
}

// Worked by hand from the draws of seed 1: 0.031, 0.861, 0.203, 0.273, 0.672.
TEST(Shuffle, EachRoutineKeepsItsOrderOfDraws) {
    EXPECT_EQ(shuffled(ShuffleTvec, 1), (tivec{5, 2, 1, 4, 3}));
    EXPECT_EQ(shuffled(ShuffleTvec, 0), (tivec{1, 2, 3, 4, 5}));
    EXPECT_EQ(shuffled(randomlypermute, 1), (tivec{5, 1, 3, 2, 4}));
    EXPECT_EQ(shuffled(shuffle, 1), (tivec{4, 3, 1, 2, 5}));
    EXPECT_EQ(shuffled(sortrandomly, 1), (tivec{2, 5, 4, 3, 1}));
}

}  // namespace
}  // namespace kovalt::test

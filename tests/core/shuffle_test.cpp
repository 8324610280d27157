#include "core/shuffle.h"

#include <numeric>
#include <utility>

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

// The same draws from a generator of one's own, which leave the shared one where it was. Unlike ShuffleTvec, the
// routine under it shuffles from the state 0 too.
TEST(Shuffle, RoutinesDrawFromTheGeneratorTheyAreGiven) {
    using Routine = void (*)(tivec&, SystemGenerator&);
    const std::pair<Routine, tivec> cases[] = {{swap_each_with_any_once_seeded, {5, 2, 1, 4, 3}},
                                               {swap_each_with_later, {5, 1, 3, 2, 4}},
                                               {swap_each_with_earlier, {4, 3, 1, 2, 5}},
                                               {sort_by_random_keys, {2, 5, 4, 3, 1}}};
    const std::uint32_t former = std::exchange(RandSeed, 99);
    for (const auto& [routine, expected] : cases) {
        SystemGenerator own(1);
        tivec v{5, 4, 3, 2, 1};
        routine(v, own);
        EXPECT_EQ(v, expected);
        EXPECT_EQ(RandSeed, 99u);
    }
    SystemGenerator unseeded;
    tivec v{1, 2, 3, 4, 5};
    swap_each_with_any(v, unseeded);
    EXPECT_NE(v, (tivec{1, 2, 3, 4, 5}));
    RandSeed = former;
}

// Long vectors take their draws in blocks: each swap is still with a later place drawn one at a time, as between()
// draws it, and the generator ends where those draws leave it.
TEST(Shuffle, SwapsWithLaterPlacesDrawnInTurnAtAnyLength) {
    for (const int n : {1, 255, 256, 257, 1000}) {
        SystemGenerator own(7), replay(7);
        tivec v(n), expected(n);
        std::iota(v.begin(), v.end(), 1);
        std::iota(expected.begin(), expected.end(), 1);
        swap_each_with_later(v, own);
        for (int i = 1; i <= n; ++i) expected.swap(i, replay.between(i, n));
        EXPECT_EQ(v, expected) << n;
        EXPECT_EQ(own.state(), replay.state()) << n;
    }
}

}  // namespace
}  // namespace kovalt::test

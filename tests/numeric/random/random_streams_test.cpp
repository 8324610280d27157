/*
 * Pins the random streams to fixed values: the generators, the shuffles, the random graph and the
 * deviates drawn from them. Part of their state is global and outlives a Seed object, so the
 * fixture resets it around each test. A negative Seed restarts a stream and a positive one
 * continues it, which the tests use to check both the start and a far point. The last test
 * compares distribution functions with known values and needs no generator.
 */
#include "numeric/random/distributions.h"
#include "numeric/random/permutations.h"
#include "support/matrices.h"
#include "support/sandbox.h"

// The streams' expected values come from a separate program. They must never change: published results rest on them.

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class RandomStreams : public Sandbox {
protected:
    // Resets on the way in and out, so a test neither depends on the draws of an earlier one nor
    // leaves its own state to the next.
    RandomStreams() { reset_generators(); }
    ~RandomStreams() override { reset_generators(); }
};

TEST_F(RandomStreams, OfTheGenerators) {
    EXPECT_EQ(SystemRandom(1000), 0);
    EXPECT_EQ(SystemRandomReal(), 134775814 * 0x1p-32);

    const std::tuple<float (*)(Seed&), float, float> cases[] = {
        {ShuffledSystemRandom, 0.437466353f, 0.250356227f},
        {CombinedCongruentialRandom, 0.753382325f, 0.00477771554f},
        {SeededSubtractiveRandom, 0.385293186f, 0.655646145f},
        {SubtractiveRandom, 0.385293186f, 0.655646145f}};
    for (const auto& [draw, first, thousandth] : cases) {
        Seed seed(-77);
        EXPECT_EQ(draw(seed), first);
        for (int i = 2; i < 1000; ++i) draw(seed);
        // One draw and then 998 more have been made, so this is the thousandth. The new positive
        // seed must carry on the stream that -77 started, not begin another.
        Seed continuing(5);
        EXPECT_EQ(draw(continuing), thousandth);

        // The smallest int has no positive counterpart, so a generator cannot simply negate it.
        // Whatever the seed, draws must stay between 0 and 1.
        for (const int huge : {-987'654'321, std::numeric_limits<int>::min()}) {
            seed = Seed(huge);
            for (int i = 0; i < 200; ++i) ASSERT_NEAR(draw(seed), 0.5, 0.5);
        }
    }
    EXPECT_EQ(RandomIntBetween(7, 3), 7);
    for (const int expected : {16825, 11389, 28651}) EXPECT_EQ(RandomIntBetween(1, 32767), expected);
}

TEST_F(RandomStreams, OfTheShuffles) {
    const auto shuffled = [](int seed, auto shuffle) {
        RandSeed = seed;
        tivec v = seed == 0 ? tivec{3, 1, 2} : one2n(8);
        shuffle(v);
        return v;
    };
    // A negative argument is taken by its size, so -77 starts from 77, the state ShuffleTivec
    // finds in RandSeed. The two therefore give the same order. A positive argument is converted:
    // 60000 becomes 53125.
    const auto with_generator = [](tivec& v) { ShuffleVector(v, systemrng(-static_cast<int>(RandSeed))); };
    EXPECT_THAT(shuffled(77, RandomPermutationVector), ElementsAre(4, 7, 1, 6, 2, 5, 3, 8));
    EXPECT_THAT(shuffled(77, ShuffleTivec), ElementsAre(4, 8, 3, 7, 2, 1, 6, 5));
    EXPECT_THAT(shuffled(77, with_generator), ElementsAre(4, 8, 3, 7, 2, 1, 6, 5));
    EXPECT_THAT(shuffled(77, ShuffleSivector), ElementsAre(5, 4, 8, 7, 2, 3, 6, 1));
    EXPECT_THAT(shuffled(0, RandomPermutationVector), ElementsAre(1, 2, 3));
    EXPECT_THAT(shuffled(0, with_generator), ElementsAre(1, 2, 3));
    EXPECT_EQ(systemrng(60000).seed(), 53125u);
    EXPECT_EQ(systemrng(-60000).seed(), 60000u);
}

TEST_F(RandomStreams, PlaceNoMoreTiesThanThereArePairs) {
    const std::pair<int, int> pairs[] = {{1, 3}, {2, 3}};
    EXPECT_TRUE(has_cells(RandomGraphFromPairs(3, pairs, 1), {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}}));
    // Five ties are asked for but there are two pairs, so both are placed, each in both
    // directions. The request for one tie leaves no message.
    EXPECT_TRUE(has_cells(RandomGraphFromPairs(3, pairs, 5), {{0, 0, 1}, {0, 0, 1}, {1, 1, 0}}));
    EXPECT_THAT(seen.messages, ElementsAre("Random Graph. Nties = 5"));
}

TEST_F(RandomStreams, OfTheDeviatesRestartAndNeverHang) {
    const std::pair<double (*)(Seed&), double> cases[] = {
        {ExponentialDeviate, 999.120696094},
        {NormalDeviate, -27.5241704636},
        {[](Seed& s) { return GammaDeviate(3, s); }, 3013.6730027},
        {[](Seed& s) { return GammaDeviate(9, s); }, 9054.48866135},
        {[](Seed& s) { return PoissonDeviate(2.5, s); }, 2416},
        {[](Seed& s) { return PoissonDeviate(40, s); }, 40042},
        {[](Seed& s) { return BinomialDeviate(0.8, 10, s); }, 7995},
        {[](Seed& s) { return BinomialDeviate(0.01, 50, s); }, 483},
        {[](Seed& s) { return BinomialDeviate(0.3, 100, s); }, 29867}};
    for (const auto& [draw, sum_of_999] : cases) {
        reset_generators();
        // This draw comes before the restart on purpose: if -77 did not clear what it leaves
        // behind, the sum below would shift.
        Seed seed(0);
        EXPECT_TRUE(std::isfinite(draw(seed)));
        seed = Seed(-77);
        double sum = 0;
        for (int i = 0; i < 999; ++i) sum += draw(seed);
        EXPECT_NEAR(sum, sum_of_999, 1e-7);
    }
    Seed seed(-1);
    EXPECT_TRUE(std::isnan(PoissonDeviate(NAN, seed)));
    EXPECT_EQ(PoissonDeviate(INFINITY, seed), INFINITY);
    EXPECT_TRUE(std::isnan(BinomialDeviate(NAN, 40, seed)));
    // A probability above 1 makes all 40 trials succeed. Like the not-a-number and infinite
    // arguments, it gives no message; the one message expected comes from the gamma deviate of
    // order 0.
    EXPECT_EQ(BinomialDeviate(1.5, 40, seed), 40);
    EXPECT_EQ(GammaDeviate(0, seed), 0);
    EXPECT_THAT(seen.messages, ElementsAre("Error in routine GAMDEV"));
}

TEST(Distributions, AgreeWithTheTables) {
    for (const double x : {0.5, 1.0, 7.25, 500.0}) EXPECT_NEAR(LogGamma(x), std::lgamma(x), 1e-8);
    // The critical values of t with 1000 degrees of freedom.
    const std::pair<double, double> cases[] = {
        {0, 1}, {0.674735, 0.5}, {-1.962339, 0.05}, {2.580755, 0.01}, {1e200, 0}};
    // The sign of t does not matter, as -1.962339 gives 0.05. The square of 1e200 is beyond the
    // range of a double, and the probability must still come out as 0.
    for (const auto& [t, p] : cases) EXPECT_NEAR(TwoTailedZProbability(t), p, 1e-6);
}

}  // namespace
}  // namespace kovalt::test

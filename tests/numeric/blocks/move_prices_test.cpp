/*
 * Checks that the price of moving one node equals, bit for bit, the whole fit of the partition
 * after that move. One fit object lives through a first whole fit and 25 random moves, while a new
 * object for each comparison supplies the expected value. Anything that moved() failed to bring up
 * to date can therefore show in the prices of the next step.
 */
#include <bit>
#include <cstdint>
#include <functional>
#include <random>

#include "numeric/blocks/automorphic_blockmodel.h"
#include "numeric/blocks/regular_blockmodel.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// A directed network of whole values, some negative, with self-ties and missing cells.
tsmat awkward_network(unsigned seed) {
    std::mt19937 random(seed);
    tsmat x = random_network(11, 0.35, Ties::directed, seed);
    for (int i = 1; i <= x.nr(); ++i) {
        for (int j = 1; j <= x.nc(); ++j) {
            const unsigned roll = random() % 20;
            // One roll decides the whole cell, and the order of the tests matters: a diagonal roll
            // of 0 or 3 ends as 3 whatever is stored here, while 19 is no multiple of 3 and so
            // leaves a self-tie missing.
            if (x(i, j) > 0 && roll < 4) x(i, j) = static_cast<float>(roll) - 1;  // -1, 0, 1 or 2
            if (roll == 19) x(i, j) = static_cast<float>(missing);
            if (i == j && roll % 3 == 0) x(i, j) = 3;
        }
    }
    return x;
}

template <class Fit>
void expect_prices_match_whole_fits(const tsmat& x, int k, bool diagonal, unsigned seed) {
    std::mt19937 random(seed);
    // Some partitions leave a block empty, as a descent may.
    tivec p(x.nr());
    // With seed 3 and k 2 every node starts in block 1 and block 2 is empty. A k of 1 has no block
    // to spare.
    const int drawn_from = seed % 3 == 0 && k > 1 ? k - 1 : k;
    for (int& c : p) c = static_cast<int>(random() % drawn_from) + 1;
    Fit fit(x, k, diagonal);
    const auto whole = [&](const tivec& partition) {
        int stop = 0;
        // Comparing bits is stricter than ==, which takes 0 and -0 as equal.
        return std::bit_cast<std::uint32_t>(Fit(x, k, diagonal)(partition, stop));
    };
    int stop = 0;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fit(p, stop)), whole(p));
    for (int step = 0; step < 25; ++step) {
        for (int node = 1; node <= x.nr(); ++node) {
            // The node's present block is priced too, and must give the fit of p unchanged.
            for (int to = 1; to <= k; ++to) {
                tivec moved = p;
                moved[node] = to;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(fit.move_fit(p, node, to, stop)), whole(moved))
                    << "k " << k << ", step " << step << ", node " << node << " to " << to;
            }
        }
        const int node = static_cast<int>(random() % x.nr()) + 1;
        const int from = p[node];
        p[node] = static_cast<int>(random() % k) + 1;
        // p already holds the new block here, so the old one is passed along. The draw may repeat
        // it, which makes this a move that changes nothing.
        fit.moved(p, node, from);
    }
}

TEST(MovePrices, EveryPriceIsTheWholeFitOfTheMovedPartition) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const tsmat x = awkward_network(seed);
        for (const int k : {1, 2, 4}) {
            for (const bool diagonal : {false, true}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", diagonal " << diagonal);
                expect_prices_match_whole_fits<RegularErrorFit>(x, k, diagonal, seed + k);
                expect_prices_match_whole_fits<TrophicBlockFit>(x, k, diagonal, seed + k);
                expect_prices_match_whole_fits<AutomorphicBlockFit>(x, k, diagonal, seed + k);
            }
        }
    }
}

TEST(MovePrices, TheAutomorphicFitRefusesFractions) {
    EXPECT_THROW(AutomorphicBlockFit(matrix_of({{0, 0.5}, {1, 0}}), 2, false), std::logic_error);
    // A fraction on the diagonal that does not count is no cell at all.
    EXPECT_NO_THROW(AutomorphicBlockFit(matrix_of({{0.5, 1}, {1, 0}}), 2, false));
}

}  // namespace
}  // namespace kovalt::test

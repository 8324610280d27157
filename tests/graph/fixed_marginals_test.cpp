/*
 * Checks randomization that keeps row and column sums. The first test makes many steps and looks
 * at what must not change; the second makes a single step and predicts it from the random draws.
 * Both set the shared RandSeed first, since the result depends on it.
 */
#include "graph/fixed_marginals.h"

#include "base/random.h"
#include "core/marginals.h"
#include "core/matrix_tests.h"
#include "core/submatrix.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(FixedMarginals, KeepsSumsSymmetryTheDiagonalAndValuedCells) {
    const std::pair<Ties, SwapOptions> cases[] = {
        {Ties::directed, {.steps = 20'000, .rectangle_probability = 1}},
        {Ties::directed, {.steps = 20'000, .rectangle_probability = 0}},
        {Ties::undirected, {.steps = 20'000, .diagonal = Diagonal::included, .symmetric = true}}};
    for (const auto& [ties, options] : cases) {
        timat start = converted<int>(random_network(9, 0.4, ties, 2));
        // A valued cell takes no part in swaps, so the 2 must still be there at the end.
        start(1, 2) = start(2, 1) = 2;
        // Ones on the diagonal must stay put even though this case includes the diagonal.
        if (options.symmetric) start(3, 3) = start(4, 4) = 1;
        timat m = start;
        RandSeed = 7;
        RandomizeFixedMarginals(m, options);

        EXPECT_NE(rows_of(m), rows_of(start));
        EXPECT_EQ(IsSymmetric(m), options.symmetric);
        EXPECT_EQ(m(1, 2), 2);
        for (int i = 1; i <= m.nr(); ++i) {
            EXPECT_EQ(rowsum(m, i), rowsum(start, i));
            EXPECT_EQ(colsum(m, i), colsum(start, i));
            EXPECT_EQ(m(i, i), start(i, i));
        }
    }
}

TEST(FixedMarginals, DrawsTheKindOfStepThenRowsThenColumns) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        RandSeed = seed;
        SystemRandomReal();
        // Braces evaluate their elements from left to right, which keeps the draws in order: two
        // rows, then two columns.
        const std::array lines{SystemRandom(2), SystemRandom(2), SystemRandom(3), SystemRandom(3)};
        // Keeps the seed reached after five draws and winds back, so that the call below repeats
        // them.
        const std::uint32_t afterwards = std::exchange(RandSeed, seed);
        // A flip needs two different rows and the first two columns, numbered 0 and 1 here, in
        // either order; the third column holds only 5s.
        const bool flips = lines[0] != lines[1] && lines[2] + lines[3] == 1;

        timat m = matrix_of<timat>({{1, 0, 5}, {0, 1, 5}});
        RandomizeFixedMarginals(m, {.steps = 1, .diagonal = Diagonal::included});
        EXPECT_EQ(m(1, 2), flips) << seed;
        // All five numbers are drawn even when nothing can flip.
        EXPECT_EQ(RandSeed, afterwards);
    }
}

}  // namespace
}  // namespace kovalt::test

#include "numeric/blocks/automorphic_blockmodel.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(AutomorphicFit, SpreadsOfSquaredSumsWithinBlocks) {
    tsmat star = network(4, {{1, 2}, {1, 3}, {1, 4}});
    star(1, 2) = star(2, 1) = 2;
    int stop = 0;
    AutomorphicBlockFit fit(star, 2, false);
    // The centre alone: the leaves send and receive squares of 4, 1 and 1.
    const double leaves_sent = std::sqrt((16 + 1 + 1) / 3.0 - 2.0 * 2.0);
    EXPECT_NEAR(fit(tivec{1, 2, 2, 2}, stop), 2 * leaves_sent, 1e-5);
    // The centre with the heavy leaf: into block 2 it sends 2 and the leaf nothing, and so they receive from it.
    EXPECT_NEAR(fit(tivec{1, 1, 2, 2}, stop), 1 + 1, 1e-6);
    EXPECT_GE(fit(tivec{1, 1, 1, 1}, stop), 1e38);
}

}  // namespace
}  // namespace kovalt::test

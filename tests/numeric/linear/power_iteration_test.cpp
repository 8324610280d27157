#include "numeric/linear/power_iteration.h"

#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using PowerIteration = Sandbox;

TEST_F(PowerIteration, FindsTheDominantVectors) {
    const PrincipalEigenvector eigen = PowerEigenvector(matrix_of({{1, 3}, {0, 5}}), 250, AtLimit::warn);
    EXPECT_THAT(eigen.vector, are_near({0.6, 0.8}, 1e-4));
    EXPECT_NEAR(eigen.lambda, 5, 1e-3);

    const SingularTriplet triplet = IterativeSvd(matrix_of({{3, 6, 6}, {4, 8, 8}}), 25, AtLimit::warn);
    EXPECT_THAT(triplet.u, are_near({0.6, 0.8}));
    EXPECT_THAT(triplet.v, are_near({1. / 3, 2. / 3, 2. / 3}));
    EXPECT_FLOAT_EQ(triplet.value, 15);
    EXPECT_EQ(triplet.iterations, 2);
    EXPECT_THAT(seen.messages, testing::IsEmpty());
}

TEST_F(PowerIteration, EndsAtOnceOnZerosAndAtTheLimitOnAStar) {
    const PrincipalEigenvector none = PowerEigenvector(tsmat(2, 2), 250);
    EXPECT_EQ(none.iterations, 1);
    EXPECT_EQ(none.lambda, 0);

    const tsmat star = network(4, {{1, 2}, {1, 3}, {1, 4}});
    EXPECT_TRUE(PowerEigenvector(star, 30).reached_limit);
    EXPECT_EQ(PowerEigenvector(star, 30, AtLimit::warn).iterations, 30);
    EXPECT_THAT(seen.messages, testing::ElementsAre("No convergence in iterative SVD."));
}

}  // namespace
}  // namespace kovalt::test

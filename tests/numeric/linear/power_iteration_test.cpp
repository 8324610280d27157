/*
 * Checks the power iteration against vectors worked out by hand, at its ways of stopping, and on
 * sparse rows against the dense matrix. The fixture collects the messages shown, which tells a run
 * that settles from one that warns at its limit. Sparse and dense runs must agree exactly, down to
 * the number of steps.
 */
#include "numeric/linear/power_iteration.h"

#include "numeric/linear/products.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using PowerIteration = Sandbox;

TEST_F(PowerIteration, FindsTheDominantVectors) {
    // The eigenvalues are 1 and 5; for 5, -4x + 3y = 0 gives the direction (3, 4), which is (0.6,
    // 0.8) at unit length.
    const PrincipalEigenvector eigen = PowerEigenvector(matrix_of({{1, 3}, {0, 5}}), 250, AtLimit::warn);
    EXPECT_THAT(eigen.vector, are_near({0.6, 0.8}, 1e-4));
    EXPECT_NEAR(eigen.lambda, 5, 1e-3);

    // The matrix is 15 times the outer product of the two vectors below; with rank one, the first
    // step already lands on them and the second finds no change.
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

    // Hub and leaves take turns: (1, 1, 1, 1) goes to (3, 1, 1, 1) and then to (3, 3, 3, 3), the
    // first direction again, so the steps do not settle.
    const tsmat star = network(4, {{1, 2}, {1, 3}, {1, 4}});
    EXPECT_TRUE(PowerEigenvector(star, 30).reached_limit);
    EXPECT_EQ(PowerEigenvector(star, 30, AtLimit::warn).iterations, 30);
    EXPECT_THAT(seen.messages, testing::ElementsAre("No convergence in iterative SVD."));
}

TEST_F(PowerIteration, TakesTheSameStepsOnSparseRows) {
    tsmat swinging = network(4, {{1, 2}, {1, 3}, {1, 4}});
    tsmat odd = random_network(60, 0.1, Ties::undirected, 3);
    odd(2, 5) = -0.5f, odd(7, 7) = 2, odd(9, 1) = INFINITY;  // an infinity turns the zero cells into not-a-number
    for (const tsmat& a : {random_network(200, 0.03, Ties::undirected, 1), swinging, odd, tsmat(3, 3)}) {
        SCOPED_TRACE(a.nr());
        const PrincipalEigenvector dense = PowerEigenvector(a, 300), sparse = PowerEigenvector(SparseRows(a), 300);
        EXPECT_EQ(sparse.iterations, dense.iterations);
        EXPECT_EQ(sparse.lambda, dense.lambda);
        EXPECT_TRUE(std::ranges::equal(sparse.vector, dense.vector,
                                       [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); }));
    }
    // A shift of the diagonal is rounded as the dense matrix's cells are.
    SparseRows shifted(swinging);
    shifted.add_to_diagonal(0.1);
    for (int i = 1; i <= 4; ++i) swinging(i, i) += 0.1;
    EXPECT_EQ(MatrixVectorProduct(shifted, tevec(4, 0.3)), MatrixVectorProduct(swinging, tevec(4, 0.3)));
}

}  // namespace
}  // namespace kovalt::test

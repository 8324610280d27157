/*
 * Fits one loading per variable so that products of loadings reproduce the cells off the diagonal,
 * and checks the loadings, their sum of squares and the reason for stopping. fit runs a solver on
 * a matrix and hands it back with the results, because the solver itself keeps the iteration count
 * and the flags converged and oppsign.
 */
#include "core/recode.h"
#include "numeric/scaling/minimum_residual.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::Pointwise;

struct Fit {
    tminres solver;
    tevec v;
    double e = 0;
};

// Taken by value, the solver can be given limits beforehand and the caller's copy stays as it was
// for a second run.
Fit fit(const tsmat& m, tminres solver = {}) {
    Fit result{std::move(solver)};
    result.solver.execute(m, result.v, result.e);
    return result;
}

TEST(OneFactor, EqualCellsGiveTheirRootInTwoIterations) {
    tsmat m(4, 4, 0.36f);
    const Fit result = fit(m);
    EXPECT_THAT(result.v, Each(DoubleNear(0.6, 1e-6)));
    // The value is the sum of the squared loadings: four times 0.6 squared, or 1.44.
    EXPECT_NEAR(result.e, 4 * 0.36, 1e-6);
    EXPECT_TRUE(result.solver.converged);
    EXPECT_FALSE(result.solver.oppsign);
    EXPECT_EQ(result.solver.it, 2);

    // Agreement in the last allowed iteration is still no convergence.
    tminres limited;
    // The run above needs exactly two iterations, so this limit falls on the one that finds
    // agreement.
    limited.maxit = 2;
    EXPECT_FALSE(fit(m, limited).solver.converged);
    EXPECT_EQ(fit(m, limited).solver.it, 2);
}

TEST(OneFactor, RecoversTheLoadingsOfAProductMatrix) {
    const tevec loadings = {0.9, 0.8, 0.7, 0.6, 0.3};
    tsmat m(5, 5);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) m(i, j) = static_cast<float>(loadings[i] * loadings[j]);
    }
    const Fit result = fit(m);
    EXPECT_THAT(result.v, Pointwise(DoubleNear(1e-3), loadings));
    EXPECT_NEAR(result.e, 0.81 + 0.64 + 0.49 + 0.36 + 0.09, 1e-3);
    EXPECT_TRUE(result.solver.converged);

    // Neither the diagonal nor missing cells, which count as 0, take part.
    tsmat other_diagonal = m;
    setdiagonal(other_diagonal, -7);
    tsmat with_missing = m, with_zero = m;
    // Both mirrored cells are set, which keeps the matrix symmetric.
    with_missing(1, 5) = with_missing(5, 1) = static_cast<float>(missing);
    with_zero(1, 5) = with_zero(5, 1) = 0;
    EXPECT_EQ(fit(other_diagonal).v, result.v);
    // The two refits are compared with each other and not with result.v, since a 0 in place of 0.9
    // * 0.3 = 0.27 moves the loadings.
    EXPECT_EQ(fit(with_missing).v, fit(with_zero).v);
}

TEST(OneFactor, StoppingTests) {
    // The vectors of the two half-steps come out opposite: 1, 1 and -1, -1.
    const Fit flipped = fit(matrix_of({{0, -1}, {-1, 0}}));
    EXPECT_TRUE(flipped.solver.oppsign);
    // Opposite signs count as converged too, so oppsign is what tells this stop from agreement.
    EXPECT_TRUE(flipped.solver.converged);
    EXPECT_EQ(flipped.solver.it, 1);
    EXPECT_THAT(flipped.v, ElementsAre(-1, -1));

    // Loadings whose squares sum to 3E-4 fall below a threshold of 1E-3 at once.
    tminres early;
    early.mineigen = 1e-3;
    const Fit small = fit(tsmat(3, 3, 0.01f), early);
    EXPECT_EQ(small.solver.it, 1);
    EXPECT_TRUE(small.solver.converged);
    // The loadings stand at 0.01 here, 3 * 0.01 * 0.01 = 3e-4, well short of the root 0.1 that
    // equal cells lead to.
    EXPECT_NEAR(small.e, 3e-4, 1e-9);
}

TEST(OneFactor, WritesItsIterationsToTheMemo) {
    tminres solver;
    std::vector<std::string> lines;
    solver.memo = [&](std::string_view line) { lines.emplace_back(line); };
    tevec v;
    double e = 0;
    solver.execute(tsmat(3, 3, 0.25f), v, e);
    EXPECT_THAT(lines, ElementsAre("Iterations:", " 1", " 2", "Done!"));
    // v and e still hold the previous fit, so an empty matrix has to clear both.
    solver.execute(tsmat(), v, e);
    EXPECT_TRUE(v.isempty());
    EXPECT_EQ(e, 0);
}

}  // namespace
}  // namespace kovalt::test

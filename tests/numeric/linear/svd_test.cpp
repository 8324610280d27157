/*
 * Checks the singular value decomposition first by itself, then through what is built on it:
 * solving, regression, pseudo-inverse and first singular vectors. The main test multiplies the
 * factors back together, so it holds whatever signs or order they come in. Separate tests fix the
 * signs, the cut-off for the rank and the passing on of a failure. The factors come unsorted, so a
 * test that relies on descending values calls SortSvdFactors first.
 */
#include "core/transpose.h"
#include "numeric/linear/products.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/linear/svd_solve.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

// Computes u * diag(w) * v'. The columns of u and v and the values of w may stand in any order, as
// long as the three share it.
tsmat rebuilt(const Svd& factors) {
    return MatrixProduct(MatrixProduct(factors.u, diagonal_matrix(factors.w)), transposeof(factors.v));
}

TEST(Svd, RebuildsMatricesOfEveryShapeAndRank) {
    // The less obvious ranks: the path 1-2-3-4 leaves nodes 4 and 5 without outgoing ties, so
    // three independent rows remain; the 3 by 3 matrix has an empty first column, so 2.
    const std::pair<tsmat, int> cases[] = {{random_matrix(9, 5, 1), 5},
                                           {random_matrix(4, 7, 2), 4},
                                           {random_matrix(30, 30, 3), 30},
                                           {tsmat(60, 60, 1), 1},
                                           {network(5, {{1, 2}, {2, 3}, {3, 4}}, Ties::directed), 3},
                                           {matrix_of({{0, 1, 0}, {0, 1, 1}, {0, 0, 1}}), 2},
                                           {tsmat(3, 2), 0},
                                           {tsmat(), 0}};
    for (const auto& [a, rank] : cases) {
        SCOPED_TRACE(rank);
        Svd factors = SingularValueDecompose(a);
        SortSvdFactors(factors);
        EXPECT_EQ(factors.rank, rank);
        EXPECT_TRUE(std::ranges::is_sorted(factors.w, std::greater()));
        EXPECT_TRUE(has_cells(rebuilt(factors), rows_of(a)));
        for (tsmat vectors : {factors.u, factors.v}) {
            // Sorting has put the nonzero values in front, so the first rank columns are their
            // vectors. Just these are held to be orthonormal; columns that belong to zero values
            // are left out.
            vectors.reallocsize(vectors.nr(), rank);
            EXPECT_TRUE(has_cells(ColumnCrossProducts(vectors), identity_rows(rank)));
        }
    }
}

TEST(Svd, RebuildsSparseNetworksWhoseRowsShrinkToRoundingNoise) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const tsmat a = random_network(35, 0.03, Ties::directed, seed);
        EXPECT_TRUE(has_cells(rebuilt(SingularValueDecompose(a)), rows_of(a))) << seed;
    }
}

TEST(Svd, SignsFollowTheReflections) {
    // Each case is the cell, then u and v. The value itself is never negative, so the sign sits in
    // the vectors: -1 * 2 * 1 = -2, and -1 * 2 * -1 = 2.
    for (const auto [cell, u, v] : {std::array{-2., -1., 1.}, {2, -1, -1}, {0, 1, 1}}) {
        const Svd factors = SingularValueDecompose(matrix_of({{cell}}));
        EXPECT_THAT((std::array<double, 3>{factors.u(1, 1), factors.w[1], factors.v(1, 1)}),
                    ElementsAre(u, std::abs(cell), v));
    }
}

TEST(Svd, CutOffIsRelativeWithinLimits) {
    // With a largest value of 10 the cut lies between 5e-7 and 2e-6. The same proportion of 0.01
    // would be at most 2e-9 and keep 5e-8, yet that value is dropped: the cut has a lower limit.
    const std::pair<tevec, int> cases[] = {{{10, 2e-6, 5e-7}, 2}, {{2e6, 0.15, 0.05}, 2}, {{0.01, 2e-7, 5e-8}, 2}};
    for (const auto& [values, rank] : cases) EXPECT_EQ(SingularValueDecompose(diagonal_matrix(values)).rank, rank);
}

// Squares of cells near the end of the single range leave it, so such a matrix is decomposed scaled down: the values
// are those of a + b and a - b for the pattern [a b; b a], and the inverse of a matrix of rank 1 keeps its rank.
TEST(Svd, CellsNearTheEndOfTheSingleRangeAreDecomposed) {
    Svd factors = SingularValueDecompose(matrix_of({{3e38, 1e38}, {1e38, 3e38}}));
    SortSvdFactors(factors);
    EXPECT_EQ(factors.rank, 2);
    EXPECT_THAT(factors.w, are_near({4e38, 2e38}, 1e32));
    for (const float x : factors.u.cells()) EXPECT_NEAR(std::abs(x), std::sqrt(0.5), 1e-6);
    // The expected cells are about -1.2e-40, below the smallest normal float, so the tolerance is
    // a few steps between neighbouring floats of that size.
    const tsmat inverse = PseudoInverse(tsmat(5, 5, -3.4e38f));
    EXPECT_TRUE(has_cells(inverse, Rows(5, std::vector(5, -1 / (25 * 3.4e38))), 1e-44));
}

TEST(Svd, FailureReachesEveryCaller) {
    const tsmat broken = matrix_of({{1, NAN}, {2, 3}});
    EXPECT_THROW(SvdSolve(broken, {1, 1}), NoConvergence);
    EXPECT_THROW(PseudoInverse(broken), NoConvergence);
    EXPECT_THROW(FirstSingularVectors(broken, ScoreSigns::positive), NoConvergence);
}

TEST(SvdSolve, DropsDirectionsThatStillCountForTheRank) {
    // The solver cuts off more than the rank does. Dividing 1 by 5e-5 would give 20000 for the
    // second unknown; that direction is dropped and gives 0.
    const Svd factors = SingularValueDecompose(diagonal_matrix({2, 5e-5}));
    EXPECT_EQ(factors.rank, 2);
    EXPECT_THAT(SvdBackSubstitute(factors, {6, 1}), are_near({3, 0}));
    // No exact solution exists. The least squares ones have x1 + x2 = 3, and the shortest of them
    // is 1.5, 1.5.
    EXPECT_THAT(SvdSolve(matrix_of({{1, 1}, {1, 1}}), {2, 4}), are_near({1.5, 1.5}));
}

TEST(SvdSolve, RegressionStaysAccurateWithAMillionCases) {
    tsmat x(1'000'000, 2, 1);
    tevec y(x.nr());
    for (int i = 1; i <= x.nr(); ++i) {
        x(i, 2) = 0.1f * static_cast<float>(i % 7);
        // Uses the float stored in x, not the decimal 0.1, so y lies exactly on the line and the
        // coefficients 2 and 3 have no error from the data.
        y[i] = 2 + 3.0 * x(i, 2);
    }
    EXPECT_THAT(RegressionCoefficientsSvd(y, x), are_near({2, 3}));
}

TEST(PseudoInverse, InvertsWhatCanBeInvertedAndCrossesTheLabels) {
    // This is (1, 2)' times (1, 2, 2), of rank 1, so its pseudo-inverse is the transpose divided
    // by 5 * 9 = 45.
    tsmat a = matrix_of({{1, 2, 2}, {2, 4, 4}});
    a.rdvn = {"p", "q"};
    a.cdvn = {"x", "y", "z"};
    const tsmat inverse = PseudoInverse(a);
    EXPECT_TRUE(has_cells(inverse, {{1. / 45, 2. / 45}, {2. / 45, 4. / 45}, {2. / 45, 4. / 45}}));
    EXPECT_EQ(inverse.rdvn, a.cdvn);
    EXPECT_EQ(inverse.cdvn, a.rdvn);
    EXPECT_TRUE(has_cells(PseudoInverse(tsmat(1, 2)), {{0}, {0}}));
}

TEST(PseudoInverse, ReportsItsProgress) {
    std::vector<std::string> lines;
    PseudoInverse(tsmat(2, 250), [&](const std::string& line) { lines.push_back(line); });
    EXPECT_THAT(lines, ElementsAre("Starting singular value decomposition.", "SVD-0", "100", "200", "SVD-1", "SVD-2",
                                   "SVD-3", "SVD-Exit", "100", "200"));
}

TEST(SingularVectors, AColumnTurnsOnlyWithAMajorityOfNegatives) {
    // Column 1 has two negatives out of four, which is no majority, so it stays. Column 2 has
    // three and turns, while its missing cell stays missing.
    tsmat m = matrix_of({{-1, -1}, {-2, -2}, {3, -3}, {4, NA}});
    FlipNegativeColumns(m);
    EXPECT_TRUE(has_cells(m, {{-1, 1}, {-2, 2}, {3, 3}, {4, NA}}));
}

TEST(SingularVectors, ScoresOfDisconnectedDataArePositive) {
    const auto scores = FirstSingularVectors(matrix_of({{3, 0}, {4, 0}, {0, 1}, {0, 0}}), ScoreSigns::positive);
    EXPECT_THAT(scores.rows, are_near({0.6, 0.8, 0, 0}));
    EXPECT_THAT(scores.columns, are_near({1, 0}));
    EXPECT_THAT(FirstSingularVectors(tsmat(2, 1), ScoreSigns::positive).rows, are_near({0, 0}));
}

TEST(SingularVectors, ElsewhereAMajorityOfNegativeScoresTurnsThemWhateverTheirSum) {
    const double r = std::sqrt(28.0);
    for (const float sign : {1.0f, -1.0f}) {
        const auto scores =
            FirstSingularVectors(matrix_of({{-sign}, {-sign}, {-sign}, {5 * sign}}), ScoreSigns::positive);
        // The column adds up to 2 for sign 1, but three of its four scores are negative, so it
        // turns. The column score is 1 for both signs: rows and columns turn separately, and their
        // product need not have the sign of the matrix.
        EXPECT_THAT(scores.rows, are_near({1 / r, 1 / r, 1 / r, -5 / r}));
        EXPECT_THAT(scores.columns, are_near({1}));
    }
}

}  // namespace
}  // namespace kovalt::test

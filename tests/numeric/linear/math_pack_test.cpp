/*
 * Checks dense inversion, singular value decomposition, seeded permutation and real nonsymmetric
 * eigenvectors, mostly by the identities their results must satisfy. Factors are multiplied back
 * together, and eigenpairs are put through the matrix once more, so few results are spelled out
 * cell by cell. The permutation test works on shared generator state, and so resets it at both
 * ends.
 */
#include "numeric/linear/math_pack.h"

#include <complex>

#include "core/submatrix.h"
#include "core/transpose.h"
#include "numeric/linear/general_eigen.h"
#include "numeric/random/generators.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

TEST(MathPack, InvertsWhateverTheUnitsButNothingSingular) {
    EXPECT_TRUE(has_cells(Inv(matrix_of<TMtx>({{1, 2}, {3, 4}})), {{-2, 1}, {1.5, -0.5}}));
    // The determinant is -2e-20, so a fixed cutoff on its size would turn this invertible matrix
    // away.
    EXPECT_TRUE(has_cells(Inv(matrix_of<TMtx>({{0, 1e-20}, {2, 0}})), {{0, 0.5}, {1e20, 0}}));
    for (const Rows& rows : {Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, Rows{{1, 1}, {0, 0}}, Rows{{1, 2}}})
        EXPECT_THROW(Inv(matrix_of<TMtx>(rows)), Error);
}

TEST(MathPack, DecomposesTallAndWideMatrices) {
    for (const tsmat& cells : {random_matrix(6, 3, 1), random_matrix(3, 6, 2)}) {
        const auto [u, s, v] = SVD(converted<double>(cells));
        EXPECT_TRUE(std::ranges::is_sorted(s, std::greater()));
        EXPECT_TRUE(has_cells(Mul(Mul(u, converted<double>(diagonal_matrix(s))), transposeof(v)), rows_of(cells)));
        // Either shape has min(6, 3) = 3 singular values, so u has three orthonormal columns.
        EXPECT_TRUE(has_cells(Mul(transposeof(u), u), identity_rows(3)));
    }
}

TEST(MathPack, PermutesBySeed) {
    reset_generators();
    const TVec values{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(PermuteVec(values, 5), (TVec{7, 1, 2, 3, 4, 5, 6})) << "a generator never started gives zeros";
    RandSeed = 12;
    const TVec drawn = PermuteVec(values, 0);
    // Put back so that both calls start from one state: seed 0 must act as a negated draw from the
    // system generator.
    RandSeed = 12;
    EXPECT_EQ(PermuteVec(values, -SystemRandom(32767)), drawn);
    EXPECT_THAT(drawn, testing::UnorderedElementsAreArray(values));
    reset_generators();
}

TEST(RMatrixEVD, GivesEigenvectorsOfUnitLength) {
    // The larger order is decomposed in a process of its own, and must come back whole.
    for (const int n : {6, 210}) {
        const tdmat a = converted<double>(random_matrix(n, n, 9));
        const auto [values, right, left] = RMatrixEVD(a, VectorsNeeded::both).value();
        ASSERT_GT(std::ranges::max(values.imaginary), 0);
        const tdmat right_image = Mul(a, right), left_image = Mul(transposeof(a), left);
        for (int k = 1; k <= n; ++k) {
            // A conjugate pair shares columns k and k + 1, the real and the imaginary part of one
            // vector, so the member with the positive imaginary part stands for both.
            if (values.imaginary[k] < 0) continue;
            const std::complex lambda(values.real[k], values.imaginary[k]);
            const auto at = [&](const tdmat& m, int i) {
                return std::complex(m(i, k), lambda.imag() > 0 ? m(i, k + 1) : 0);
            };
            double squares = 0;
            for (int i = 1; i <= n; ++i) {
                EXPECT_LT(std::abs(at(right_image, i) - lambda * at(right, i)), 1e-11);
                // For a real matrix, u^H A = lambda u^H is the same as A^T u = conj(lambda) u.
                EXPECT_LT(std::abs(at(left_image, i) - std::conj(lambda) * at(left, i)), 1e-11);
                squares += std::norm(at(right, i));
            }
            EXPECT_NEAR(squares, 1, 1e-12);
        }
    }
    const tdmat a = converted<double>(random_matrix(6, 6, 9));
    EXPECT_FALSE(RMatrixEVD(a, VectorsNeeded::right)->left.hasval());
    EXPECT_FALSE(RMatrixEVD(a, VectorsNeeded::left)->right.hasval());
    EXPECT_FALSE(RMatrixEVD(tdmat(3, 3, NAN), VectorsNeeded::none));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Tests the symmetric and the general eigenvalue solvers mostly through identities that hold for
 * any matrix, so few expected values are written out. Symmetric results must rebuild the matrix
 * and have orthonormal vectors; general eigenvalues must reproduce the traces of the matrix
 * powers. The two solvers and the singular value decomposition also check each other where their
 * answers must coincide. Small hand-worked matrices fix what the identities leave open: order,
 * signs and failure.
 */
#include <complex>

#include "core/submatrix.h"
#include "numeric/linear/nonsymmetric_eigenvalues.h"
#include "numeric/linear/products.h"
#include "numeric/linear/svd.h"
#include "numeric/linear/symmetric_eigen.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

// Node 1 is the hub. The eigenvalues are plus and minus the root of n - 1, and 0 for the other n -
// 2, so star(80) has 78 equal values.
tsmat star(int n) {
    tsmat m(n, n);
    for (int leaf = 2; leaf <= n; ++leaf) m(1, leaf) = m(leaf, 1) = 1;
    return m;
}

TEST(SymmetricEigen, GivesOrthonormalEigenvectorsInDescendingOrder) {
    // The cross products of 12 rows in 5 columns have rank 5 at most, so zeros repeat there too;
    // the matrix of ones has 80 once and 0 otherwise.
    for (const tsmat& a : {RowCrossProducts(random_matrix(12, 5, 1)), random_network(40, 0.05, Ties::undirected, 2),
                           star(80), tsmat(80, 80, 1), tsmat(3, 3), matrix_of({{-4}}), tsmat()}) {
        SCOPED_TRACE(a.nr());
        const auto [values, vectors] = SymmetricEigenDecompose(a);
        EXPECT_TRUE(std::ranges::is_sorted(values, std::greater()));
        EXPECT_TRUE(has_cells(ColumnCrossProducts(vectors), identity_rows(a.nr())));
        // A V = V D, with the values on the diagonal of D, ties each vector to the value at its
        // own position.
        EXPECT_TRUE(
            has_cells(MatrixProduct(a, vectors), rows_of(MatrixProduct(vectors, diagonal_matrix(values))), 1e-4));
        // Compared exactly: leaving out the vectors must not change even the rounding of the
        // values.
        EXPECT_EQ(SymmetricEigenDecompose(a, Eigenvectors::not_wanted).values, values);
        // The leading vector alone: the same values, and the first column with its sign, where values tie too.
        const auto [same_values, leading] = SymmetricEigenDecompose(a, Eigenvectors::leading);
        EXPECT_EQ(same_values, values);
        EXPECT_EQ(leading.nc(), a.nr() > 0 ? 1 : 0);
        if (a.nr() > 0) {
            EXPECT_TRUE(has_cells(leading, rows_of(submatrix(vectors, one2n(a.nr()), tivec(1, 1)))));
        }
    }
}

TEST(SymmetricEigen, ReadsTheLowerTriangleAndKeepsTheSignsOfItsRotations) {
    const double r = std::sqrt(0.5);
    // The 99 lies above the diagonal and is ignored, so this is the matrix 2, 1, 1, 2 with values
    // 3 and 1. The first column, both entries -r, belongs to 3.
    EXPECT_TRUE(has_cells(SymmetricEigenDecompose(matrix_of({{2, 99}, {1, 2}})).vectors, {{-r, r}, {-r, -r}}));
    EXPECT_TRUE(has_cells(SymmetricEigenDecompose(diagonal_matrix({1, 3})).vectors, {{0, 1}, {1, 0}}));
}

TEST(SymmetricEigen, CountsByTwoRulesAndReportsFailure) {
    // In descending order the values are 4, 5e-5, 0, -1, -2. Two are above 0, while the rank of 3
    // takes in 4, -1 and -2 and treats 5e-5 as zero.
    const SymmetricEigen result = SymmetricEigenDecompose(diagonal_matrix({-2, 5e-5, 4, 0, -1}));
    EXPECT_EQ(result.positive_count(), 2);
    EXPECT_EQ(result.rank(), 3);
    EXPECT_THROW(SymmetricEigenDecompose(matrix_of({{1, 0}, {NAN, 1}})), NoConvergence);
}

TEST(NonsymmetricEigenvalues, ComeInTheOrderOfDeflation) {
    // A quarter turn has the eigenvalues -i and i, and the one with the negative imaginary part
    // comes first.
    const ComplexValues turn = NonsymmetricEigenvalues(matrix_of({{0, -1}, {1, 0}}));
    EXPECT_THAT(turn.real, are_near({0, 0}));
    EXPECT_THAT(turn.imaginary, are_near({-1, 1}));
    EXPECT_THAT(NonsymmetricEigenvalues(matrix_of({{1, 2}, {0, 3}})).real, are_near({1, 3}));
    EXPECT_THAT(NonsymmetricEigenvalues(tsmat()).real, are_near({}));
    EXPECT_THROW(NonsymmetricEigenvalues(tsmat(3, 3, INFINITY)), NoConvergence);
}

TEST(Decompositions, ConvergeOnSparseNetworksWithManyEqualValues) {
    const tsmat a = random_network(300, 0.003, Ties::undirected, 2);
    // The singular values of a symmetric matrix are the absolute eigenvalues, so both must count
    // the same rank.
    EXPECT_EQ(SingularValueDecompose(a).rank, SymmetricEigenDecompose(a, Eigenvectors::not_wanted).rank());
    for (unsigned seed = 1; seed <= 500; ++seed)
        EXPECT_NO_THROW(NonsymmetricEigenvalues(random_network(30, 0.035, Ties::directed, seed))) << seed;
}

TEST(NonsymmetricEigenvalues, ConvergeOnABlockModel) {
    const tsmat image = matrix_of({{2, 2, 1}, {2, 4, 3}, {1, 3, 0}});
    tivec blocks;
    for (int node = 1; node <= 100; ++node) blocks.append(node <= 38 ? 1 : node <= 66 ? 2 : 3);
    // Repeated indices blow the 3 x 3 image up to 100 nodes in blocks of 38, 28 and 34. The rank
    // is at most 3, so at least 97 eigenvalues are 0.
    const tsmat a = submatrix(image, blocks, blocks);
    const tevec expected = SymmetricEigenDecompose(a).values;
    for (ComplexValues found : {NonsymmetricEigenvalues(a), NonsymmetricEigenvalues(converted<double>(a))}) {
        // Deflation order is not descending, so the values are sorted before the comparison with
        // the symmetric solver.
        std::ranges::sort(found.real, std::greater());
        EXPECT_THAT(found.real, are_near({expected.begin(), expected.end()}, 1e-3));
    }
}

// The sums of the first n powers determine n eigenvalues.
TEST(NonsymmetricEigenvalues, PowersSumToTheTracesOfThePowers) {
    // Its eigenvalues are the five fifth roots of 1, all of equal modulus; the trace is 0 for
    // powers 1 to 4 and 5 for the fifth.
    const tsmat cycle = network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, Ties::directed);
    const tsmat badly_scaled = matrix_of({{1, 1e6, 0}, {2e-6, -1, 1e5}, {3e-11, 1e-5, 2}});
    for (const tsmat& a : {random_matrix(7, 7, 4), random_network(9, 0.4, Ties::directed, 5), cycle, badly_scaled}) {
        const tdmat exact = converted<double>(a);
        for (const auto& [values, within] :
             {std::pair{NonsymmetricEigenvalues(a), 1e-3}, {NonsymmetricEigenvalues(exact), 1e-10}}) {
            tdmat power = exact;
            for (int k = 1; k <= a.nr(); ++k, power = MatrixProduct(power, exact)) {
                std::complex<double> sum;
                double trace = 0;
                for (int i = 1; i <= a.nr(); ++i) {
                    sum += std::pow(std::complex(values.real[i], values.imaginary[i]), k);
                    trace += power(i, i);
                }
                // The sum stays complex, so imaginary parts that fail to cancel count as error
                // too. The added 1 keeps the bound above 0 where the trace is 0.
                EXPECT_LT(std::abs(sum - trace), within * (1 + std::abs(trace))) << a.nr() << " nodes, power " << k;
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test

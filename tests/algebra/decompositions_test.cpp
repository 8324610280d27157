/*
 * Runs the decomposition commands on matrices small enough to solve by hand and reads back the
 * datasets they save. A missing cell counts as 0 in the expected results. Where the sign of a
 * vector is free, the tests compare products, squares or the defining equation instead of single
 * entries.
 */
#include <complex>

#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Decompositions = AlgebraTest;

TEST_F(Decompositions, SvdKeepsAsManyFactorsAsTheRank) {
    write_dataset("x", {{NA, 3, 0}, {-4, 0, 0}}, {{"Ann", "Bob"}, {"p", "q", "r"}});
    EXPECT_THAT(shown_by("svd x"), StartsWith("Matrix rank: 2\nRow scores saved as u\nColumn scores saved as v\n"
                                              "Singular values saved as d\n"));
    const tsmat u = read_dataset("u"), v = read_dataset("v");
    EXPECT_TRUE(has_cells(read_dataset("d"), {{4, 0}, {0, 3}}));
    // Flipping the signs of u and v together changes neither the decomposition nor this product.
    // Cell (2, 1) is -4 = 4 * u(2, 1) * v(1, 1), so the product is -1.
    EXPECT_NEAR(u(2, 1) * v(1, 1), -1, 1e-6);
    EXPECT_NEAR(u(1, 2) * v(2, 2), 1, 1e-6);
    EXPECT_THAT(texts_of(v.rdvn), ElementsAre("p", "q", "r"));
}

TEST_F(Decompositions, EigenListsTheValuesDescending) {
    write_dataset("x", {{NA, 2}, {2, 3}});
    EXPECT_THAT(shown_by("eigen x"), StartsWith("Matrix rank: 2\nEigenvectors saved as dataset X-v\n"));
    EXPECT_TRUE(has_cells(read_dataset("x-e"), {{4, -1}}));
    // The vectors are (1, 2) and (2, -1) over the root of 5. Squaring the cells removes their free
    // sign and gives 0.2 and 0.8.
    EXPECT_TRUE(has_cells(value_of("sqr(x-v)"), {{0.2, 0.8}, {0.8, 0.2}}));
}

TEST_F(Decompositions, ThePowerMethodFindsEitherSide) {
    write_dataset("x", {{2, 1}, {NA, 1}});
    EXPECT_THAT(shown_by("reigen x"), testing::HasSubstr("\nEigenvalue: 2.000\nEigenvector saved as dataset v\n"));
    EXPECT_TRUE(has_cells(read_dataset("v"), {{1}, {0}}, 1e-3));
    type("leigen x left");
    EXPECT_TRUE(has_cells(read_dataset("left"), {{0.7071}, {0.7071}}, 1e-3));

    write_dataset("star", network(3, {{1, 2}, {1, 3}}));
    EXPECT_THAT(type("reigen star swinging").messages, ElementsAre("No convergence in iterative SVD."));
    // The complaint does not suppress the output: the dataset is saved although the iteration did
    // not settle.
    EXPECT_TRUE(exists("swinging"));
}

TEST_F(Decompositions, QrSavesAUnitEigenvectorForEachValue) {
    // The values are the cube roots of 8, and 5.
    const tsmat a = matrix_of({{0, 1, 0, 1}, {0, 0, 2, 0}, {4, 0, 0, 0}, {0, 0, 0, 5}});
    write_dataset("x", {{0, 1, NA, 1}, {0, 0, 2, 0}, {4, 0, 0, 0}, {0, NA, 0, 5}});
    type("reigenqr x");
    const tsmat e = read_dataset("e"), v = read_dataset("v");
    EXPECT_THAT(texts_of(e.cdvn), ElementsAre("Real", "Imaginary"));
    std::complex<double> product = 1;
    for (int k = 1; k <= 4; ++k) {
        const std::complex<double> value(e(k, 1), e(k, 2));
        product *= value;
        // Of a conjugate pair, only the member with the negative imaginary part is tested: column
        // k holds the real part of its vector and column k + 1 the imaginary part. The matrix is
        // real, so the other vector is the conjugate.
        if (value.imag() > 0) continue;
        const auto x = [&](int i) { return std::complex<double>(v(i, k), value.imag() < 0 ? v(i, k + 1) : 0); };
        double length = 0;
        for (int i = 1; i <= 4; ++i) {
            std::complex<double> image;
            for (int j = 1; j <= 4; ++j) image += double{a(i, j)} * x(j);
            EXPECT_NEAR(std::abs(image - value * x(i)), 0, 1e-5);
            length += std::norm(x(i));
        }
        EXPECT_NEAR(length, 1, 1e-5);
    }
    // The product includes the values passed over above: 2 * (1 + 3) * 5 = 40. It would reveal a
    // value listed twice in place of another, which the equation for a single value cannot.
    EXPECT_NEAR(std::abs(product - 40.0), 0, 1e-4);
}

TEST_F(Decompositions, RefuseTheWrongShape) {
    write_dataset("wide", {{1, 2}});
    write_dataset("skew", {{0, 1}, {0, 0}});
    for (const std::string command : {"eigen", "reigen", "leigen", "hqr"})
        expect_failure(command + " wide", "Matrix must be square.");
    expect_failure("eigen skew", "Matrix must be symmetric.");
}

}  // namespace
}  // namespace kovalt::test

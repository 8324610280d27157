/*
 * Checks matrix products, powers, inverses, singular values, rotation onto a target and factor
 * loadings against results worked out by hand or built from a known structure. Inputs are written
 * as named datasets, and results are read back from the named output or from extra datasets that a
 * call stores beside it. Missing cells are followed closely, since prod, sprod and power carry
 * them on while the Boolean products, cross products, inverses and svd take them as 0.
 */
#include "algebra/algebra_test.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Products = AlgebraTest;

TEST_F(Products, MultiplyMatrixByMatrixWithLabelsOfBothSides) {
    write_stack("a", {{{1, 2, 0}, {0, 1, 3}}, {{1, 0, 0}, {0, 0, 1}}},
                {{"Ann", "Bob"}, {"x", "y", "z"}, {"Then", "Now"}});
    write_stack("b", {{{1, 0}, {2, 1}, {0, 4}}, {{5, 6}, {7, 8}, {9, 10}}}, {{"x", "y", "z"}, {"P", "Q"}});
    for (const char* call : {"prod(a b)", "sprod(a b)"}) {
        type(std::string("y = ") + call);
        // Matrices are paired by position, the first of a with the first of b and so on. In the
        // first pair, cell (2, 2) is 0*0 + 1*1 + 3*4 = 13.
        EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{5, 2}, {2, 13}}, {{5, 6}, {9, 10}}})) << call;
        const tsmat y = read_dataset("y");
        // Rows are labelled from a and columns from b; the matrix labels come from a, as b has
        // none.
        EXPECT_EQ(std::tuple(texts_of(y.rdvn), texts_of(y.cdvn), texts_of(y.mdvn)),
                  std::tuple(Texts{"Ann", "Bob"}, Texts{"P", "Q"}, Texts{"Then", "Now"}))
            << call;
    }
}

TEST_F(Products, ASparseFactorGivesWhatADenseOneWould) {
    // A directed ring, whose square and cube lead two and three steps on; most cells are 0.
    constexpr int n = 40;
    std::vector<std::pair<int, int>> arcs;
    // The remainder closes the ring: node 40 leads to 40 % 40 + 1 = 1.
    for (int i = 1; i <= n; ++i) arcs.emplace_back(i, i % n + 1);
    write_dataset("ring", network(n, arcs, Ties::directed));
    const auto steps_on = [](int steps) {
        Rows cells(n, std::vector<double>(n));
        // Indexes count from 0 here and wrap at n: with 3 steps, row 38 has its 1 in column 41 %
        // 40 = 1.
        for (int i = 0; i < n; ++i) cells[i][(i + steps) % n] = 1;
        return cells;
    };
    EXPECT_TRUE(has_cells(value_of("prod(ring ring)"), steps_on(2)));
    EXPECT_TRUE(has_cells(value_of("power(ring 3)"), steps_on(3)));
    // No two rows of the ring share a column, so each row meets only itself and the product is the
    // identity, which is zero steps on.
    EXPECT_TRUE(has_cells(value_of("xxt(ring)"), steps_on(0)));
    // A dense right factor is taken row by row: the ring moves its rows up by one.
    Rows values(n, std::vector<double>(n)), moved = values;
    for (int i = 0; i < n; ++i) {
        // Column numbers stay below 100, so no two cells are equal and a wrong row or column would
        // show; the first cell is 101.
        for (int j = 0; j < n; ++j) values[i][j] = (i + 1) * 100 + j + 1;
    }
    // Row i of the ring has its single 1 in column i + 1, so the product takes that row of values,
    // and the last row wraps round to the first.
    for (int i = 0; i < n; ++i) moved[i] = values[(i + 1) % n];
    write_dataset("values", values);
    EXPECT_TRUE(has_cells(value_of("prod(ring values)"), moved));
}

TEST_F(Products, AMissingCellSpoilsOnlyTheTermsItMeetsAsNonZero) {
    // Row 1 of a meets the missing cell of b's row 2 with a 2, and row 2 meets it with a 0.
    write_dataset("a", {{1, 2}, {3, 0}, {NA, 0}});
    write_dataset("b", {{1, 1}, {NA, 0}});
    // A missing cell on the left follows the same rule: row 3 of a meets two 1s in b's first row,
    // so both its cells are missing. Cell (1, 2) stays 1 because the 2 meets a 0 there.
    const Rows product = {{NA, 1}, {3, 3}, {NA, NA}};
    EXPECT_TRUE(has_cells(value_of("prod(a b)"), product));
    EXPECT_TRUE(has_cells(value_of("sprod(a b)"), product));

    write_dataset("x", {{0, NA}, {1, 0}});
    // x^2 = {{NA, 0}, {0, NA}} by the rule, and x^3 carries the missing cells on.
    EXPECT_TRUE(has_cells(value_of("power(x 2)"), {{NA, 0}, {0, NA}}));
    // The missing cells change places: cell (1, 1) is NA*0 + 0*1 = 0, while cell (2, 1) is 0*0 +
    // NA*1, which is missing.
    EXPECT_TRUE(has_cells(value_of("power(x 3)"), {{0, NA}, {NA, 0}}));
}

TEST_F(Products, PowerMultipliesTheFirstMatrixByItself) {
    write_stack("x", {{{1, 1, 0}, {0, 1, 1}, {1, 0, 1}}, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}}, {{"a", "b", "c"}});
    // Power 0 gives the matrix itself, as power 1 does, not the identity. For power 5, x is the
    // identity plus a cyclic shift, so the binomials 1 5 10 10 5 1 fold in threes to 1 + 10, 5 + 5
    // and 10 + 1. The matrix of nines must have no effect.
    const std::pair<const char*, Rows> cases[] = {
        {"power(x 0)", {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}}},
        {"power(x 1)", {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}}},
        {"power(x 2)", {{1, 2, 1}, {1, 1, 2}, {2, 1, 1}}},
        {"power(x 5)", {{11, 10, 11}, {11, 11, 10}, {10, 11, 11}}},
    };
    for (const auto& [call, cells] : cases) {
        const tsmat y = value_of(call);
        EXPECT_TRUE(has_cells(y, cells)) << call;
        EXPECT_EQ(y.nm(), 1) << call;
        EXPECT_THAT(texts_of(y.rdvn), ElementsAre("a", "b", "c")) << call;
    }
}

TEST_F(Products, BooleanAndCrossProductsCountMissingCellsAsZeroOnTheDiagonalToo) {
    write_dataset("a", {{NA, 1}, {0, 2}}, {{"p", "q"}, {"u", "v"}});
    write_dataset("b", {{3, 0}, {0, 0}});
    // Here a's missing cell is a plain 0, unlike in prod: bprod(a b) has 0*3 + 1*0 = 0 in its
    // first cell, where a missing value would otherwise meet a 3. The Boolean forms turn any
    // non-zero sum into 1, so the 5 of xtx becomes 1 in bxtx.
    const std::pair<const char*, Rows> cases[] = {
        {"bprod(a b)", {{0, 0}, {0, 0}}}, {"bm(b a)", {{0, 1}, {0, 0}}}, {"xxt(a)", {{1, 2}, {2, 4}}},
        {"bxxt(a)", {{1, 1}, {1, 1}}},    {"xtx(a)", {{0, 0}, {0, 5}}},  {"bxtx(a)", {{0, 0}, {0, 1}}},
        {"boolxtx(b)", {{1, 0}, {0, 0}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    EXPECT_THAT(texts_of(value_of("xxt(a)").cdvn), ElementsAre("p", "q"));
    EXPECT_THAT(texts_of(value_of("xtx(a)").cdvn), ElementsAre("u", "v"));
}

TEST_F(Products, InverseAndGeneralizedInverse) {
    write_dataset("a", {{4, 7}, {2, 6}});
    EXPECT_TRUE(has_cells(value_of("inv(a)"), {{0.6, -0.7}, {-0.2, 0.4}}));
    write_dataset("gaps", {{4, NA}, {NA, 5}});
    // With its missing cells as 0 the matrix is diagonal, so the inverse holds 1/4 and 1/5.
    EXPECT_TRUE(has_cells(value_of("inv(gaps)"), {{0.25, 0}, {0, 0.2}}));

    write_dataset("wide", {{1, 0, 0}, {0, 2, NA}}, {{"r1", "r2"}, {"c1", "c2", "c3"}});
    const tsmat g = value_of("ginv(wide)");
    // A 2 by 3 matrix has a 3 by 2 generalized inverse, so the row and column labels change places
    // too.
    EXPECT_TRUE(has_cells(g, {{1, 0}, {0, 0.5}, {0, 0}}));
    EXPECT_THAT(texts_of(g.rdvn), ElementsAre("c1", "c2", "c3"));
    EXPECT_THAT(texts_of(g.cdvn), ElementsAre("r1", "r2"));

    write_dataset("singular", {{1, 2}, {2, 4}});
    expect_failure("y = inv(singular)", "singular");

    // A large inverse is taken apart from the suite: it comes back whole, says when there is none, and STOP ends it.
    constexpr int order = 1500;
    Rows diagonal(order, std::vector<double>(order, 0));
    // Even indexes get 4 and odd ones 2, so the first cell inverts to 0.25 and the last, at index
    // 1499, to 0.5.
    for (int i = 0; i < order; ++i) diagonal[i][i] = i % 2 ? 2 : 4;
    write_dataset("large", diagonal);
    const tsmat inverse = value_of("inv(large)");
    ASSERT_EQ(inverse.nr(), order);
    EXPECT_FLOAT_EQ(inverse(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(inverse(order, order), 0.5f);
    EXPECT_FLOAT_EQ(inverse(1, order), 0.0f);
    // Two equal rows leave the matrix without an inverse.
    diagonal[order - 1] = diagonal[0];
    write_dataset("large", diagonal);
    expect_failure("y = inv(large)", "Matrix is singular and cannot be inverted.");
    // The dataset still holds the singular matrix, so it is the word Stopped that tells this
    // ending from the failure above.
    const Transcript stopped = play("stop\nalgebra z = inv(large)");
    EXPECT_THAT(stopped.text, HasSubstr("Stopped"));
    EXPECT_FALSE(exists("z")) << stopped.text;
}

TEST_F(Products, CongruenceRotatesOntoTheTarget) {
    write_dataset("t", {{1, 0}, {0, 1}, {1, 1}});
    // t turned by a quarter.
    write_dataset("x", {{0, 1}, {-1, 0}, {-1, 1}}, {{"a", "b", "c"}});
    const std::string shown = shown_by("y = cong(t x)");
    // A pure rotation can be undone completely, hence a reduction in error of exactly 1.
    EXPECT_THAT(shown, HasSubstr("Matrix: 1\nProportion reduction in error = 1.000\n"));
    EXPECT_THAT(shown, HasSubstr("Transformation matrix saved as dataset TMAT"));
    const tsmat y = read_dataset("y");
    EXPECT_TRUE(has_cells(y, {{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("a", "b", "c"));
    // Multiplying x by this matrix gives t: row a, (0, 1), becomes (1, 0). The target comes first
    // in the call, but the fitted rows carry the labels of x.
    EXPECT_TRUE(has_cells(read_dataset("TMAT"), {{0, -1}, {1, 0}}));
}

TEST_F(Products, SvdWritesFourDatasetsAndTakesMissingCellsAsZero) {
    write_dataset("x", {{0, 3}, {NA, 0}, {2, 0}});
    type("out = svd(x)");
    // The columns are orthogonal once the missing cell is 0, so the singular values are their
    // lengths, 3 and 2, largest first. The main output and out-s hold the same values.
    EXPECT_TRUE(has_cells(read_dataset("out"), {{3}, {2}}));
    EXPECT_TRUE(has_cells(read_dataset("out-s"), {{3}, {2}}));
    const tsmat u = read_dataset("out-u"), v = read_dataset("out-v");
    EXPECT_EQ(std::pair(u.nr(), u.nc()), std::pair(3, 2));
    EXPECT_EQ(std::pair(v.nr(), v.nc()), std::pair(2, 2));
    // U diag(s) V' gives x back, its missing cell as 0.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            // A column of u and its partner in v may change sign together, so the product is
            // checked rather than the separate entries.
            const double cell = 3 * u(i, 1) * v(j, 1) + 2 * u(i, 2) * v(j, 2);
            const Rows x = {{0, 3}, {0, 0}, {2, 0}};
            EXPECT_NEAR(cell, x[i - 1][j - 1], 1e-5) << i << " " << j;
        }
    }
}

TEST_F(Products, ComreyFindsTheLoadingsOfOneFactor) {
    // Cells l(i) l(j) off the diagonal, whose diagonal the factoring never reads.
    const std::vector<double> l = {0.9, 0.8, 0.7};
    Rows r(3, std::vector<double>(3, 1));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[i][j] = i == j ? 1 : l[i] * l[j];
    }
    write_dataset("corr", r, {{"a", "b", "c"}});
    const tsmat y = value_of("comre(corr)");
    // Loadings are compared by size, because reversing the sign of the whole factor gives the same
    // products.
    const std::vector<double> magnitudes = {std::abs(y(1, 1)), std::abs(y(2, 1)), std::abs(y(3, 1))};
    EXPECT_THAT(magnitudes, are_near(l, 1e-3));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("a", "b", "c"));
    // The eigenvalue of a single factor is the sum of its squared loadings, 1.94 here. It is
    // stored under the input's name, not the output's.
    EXPECT_TRUE(has_cells(read_dataset("corr-eig"), {{0.81 + 0.64 + 0.49}}, 1e-3));
    EXPECT_TRUE(exists("comrey-residuals"));
    EXPECT_EQ(stored_type("y"), datatype::doubledt);
}

TEST_F(Products, RefuseFactorsThatDoNotFit) {
    write_dataset("a", {{1, 2, 3}});
    write_dataset("square", {{1, 2}, {3, 4}});
    // A 1 by 3 matrix cannot multiply itself: 3 columns would have to meet 1 row.
    expect_failure("y = prod(a a)", "ERROR: Matrices not conformable.");
    expect_failure("y = bprod(a a)", "ERROR: Matrices not conformable.");
    expect_failure("y = sprod(a a)", "ERROR: Matrices not conformable.");
    expect_failure("y = prod(a ?)", "Syntax is -><output> = prod(<matrix>,<matrix>)");
    expect_failure("y = prod(a)", "Syntax is -><output> = prod(<matrix>,<matrix>)");
    expect_failure("y = bprod(a)", "Syntax is -><output> = bprod(<matrix>,<matrix>)");
    expect_failure("y = xtx(?)", "Syntax is -><output> = xtx(<matrix>)");
    expect_failure("y = power(a 2)", "ERROR: Matrix must be square.");
    // The matrix is square here, so the refusal can only come from the exponent, which is given as
    // a word.
    expect_failure("y = power(square two)", "Not a valid small integer: TWO");
    expect_failure("y = prod(a nosuch)", "NOSUCH");
    expect_failure("y = cong(square)", "ERROR: syntax is <yhat> = CONGRU(<y-matrix> <x-matrix>)");
    expect_failure("y = cong(square a)", "ERROR: matrices must be the same size.");
    expect_failure("y = comre(nosuch)", "Unable to open NOSUCH");
}

}  // namespace
}  // namespace kovalt::test

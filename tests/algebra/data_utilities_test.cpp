/*
 * Types algebra lines that build, mask or shuffle whole matrices and compares the datasets they
 * save with small ones worked out by hand. Each test writes its inputs first, then evaluates a
 * call or types a line, and reads cells, labels or titles back. No cell of a randomized network is
 * known in advance, so there the tests check what must survive: the margins, a zero diagonal and,
 * for undirected ties, symmetry.
 */
#include "algebra/algebra_test.h"
#include "core/marginals.h"
#include "core/matrix_tests.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using DataUtilities = AlgebraTest;

// Row sums come first and column sums after them, so one comparison of two vectors covers both
// margins.
std::vector<double> margins_of(const tmat& m) {
    std::vector<double> sums;
    for (int i = 1; i <= m.nr(); ++i) sums.push_back(rowsum(m, i));
    for (int j = 1; j <= m.nc(); ++j) sums.push_back(colsum(m, j));
    return sums;
}

TEST_F(DataUtilities, DiagonalMatrixFromARowOrAColumn) {
    write_dataset("row", {{1, 2, NA}}, {{}, {"a", "b", "c"}});
    write_dataset("column", {{4}, {5}}, {{"p", "q"}});
    for (const char* call : {"diag(row)", "join(row)"}) {
        const tsmat y = value_of(call);
        // The missing value moves onto the diagonal like a number, while the cells off it are 0,
        // not missing.
        EXPECT_TRUE(has_cells(y, {{1, 0, 0}, {0, 2, 0}, {0, 0, NA}})) << call;
        EXPECT_THAT(texts_of(y.rdvn), ElementsAre("a", "b", "c")) << call;
    }
    const tsmat y = value_of("diag(column)");
    EXPECT_TRUE(has_cells(y, {{4, 0}, {0, 5}}));
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("p", "q"));

    write_dataset("square", {{1, 2}, {3, 4}});
    expect_failure("y = diag(square)", "Input dataset should be either a row or column vector.");
    expect_failure("y = join()", "Syntax is <outfile> = joinmats(<infile>)");
}

TEST_F(DataUtilities, CopyMissingCellsOfAPattern) {
    write_dataset("a", {{1, 2, 3}, {4, 5, 6}});
    write_dataset("b", {{0, 0, 0}, {0, 0, NA}});
    const tsmat y = value_of("cm(a b)");
    EXPECT_TRUE(has_cells(y, {{1, 2, 3}, {4, 5, NA}}));
    EXPECT_EQ(y.title, "A with missing values drawn from B");
    write_dataset("c", {{0, 0}, {0, 0}});
    expect_failure("y = cm(a c)", "Matrices must be the same dimensions.");
}

TEST_F(DataUtilities, RandomizeKeepsTheRowAndColumnSums) {
    const tsmat x = random_network(10, 0.25, Ties::directed, 3);
    write_dataset("x", x);
    int ties = 0;
    for (const float cell : x.cells()) ties += cell == 1;
    // Ten nodes have 90 cells off the diagonal, so 90 - ties counts the absent ties. With 22 ties,
    // the line must report 5 * 22 = 110 steps.
    const std::string steps = std::to_string(5 * std::min(ties, 90 - ties));
    EXPECT_THAT(shown_by("y = randomize(x 3)"), HasSubstr("Number of steps = " + steps));
    ASSERT_EQ(read_stack("y").size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const tsmat y = read_dataset("y", k);
        EXPECT_EQ(margins_of(y), margins_of(x)) << k;
        EXPECT_EQ(y(k, k), 0) << k;
    }

    write_dataset("sym", random_network(12, 0.3, Ties::undirected, 5));
    type("y = randomize(sym 2 500)");
    EXPECT_TRUE(IsSymmetric(read_dataset("y", 2)));
}

}  // namespace
}  // namespace kovalt::test

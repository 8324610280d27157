/*
 * Checks calls that work on diagonals, row and column sums, column splits, correlations between
 * datasets and fitting to fixed margins. Datasets are written by name and results are compared
 * with cells worked out by hand. Much of it turns on whether the diagonal counts, which depends on
 * the shape and labels of the data and on words given in the call.
 */
#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Margins = AlgebraTest;

TEST_F(Margins, SetAndGetDiagonals) {
    write_stack("x", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {{9, 1}, {2, 0}}});
    type("y = setd(x 7)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{7, 2}, {3, 7}}, {{7, 6}, {7, 7}}, {{7, 1}, {2, 7}}}));
    EXPECT_TRUE(has_cells(value_of("setd(x)"), {{0, 2}, {3, 0}}));
    // One column for each matrix and one row for each node: the second matrix has 5 and 8 on its
    // diagonal.
    EXPECT_TRUE(has_cells(value_of("getdiag(x)"), {{1, 5, 9}, {4, 8, 0}}));
    write_dataset("wide", {{1, 2, 3}});
    expect_failure("y = setd(wide 1)", "Matrix must be square");
    expect_failure("y = getdiag(?)", "Syntax is <outfile> = getdiagonal(<infile>)");
    expect_failure("y = setd(nosuch)", "Unable to open NOSUCH");
}

TEST_F(Margins, RowAndColumnSumsByTheDiagonalRule) {
    write_dataset("net", {{1, 2}, {NA, 4}}, {{"a", "b"}});
    // Missing cells are skipped in sums. Without the diagonal, row b has only its missing cell
    // left and sums to 0; with it, the 4 counts, and column b gives 2 + 4 = 6.
    const std::pair<const char*, Rows> cases[] = {
        {"marg(net)", {{2, 0}, {0, 2}}},
        {"marg(net diag)", {{3, 1}, {4, 6}}},
        {"marg(net diag:yes)", {{3, 1}, {4, 6}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    const tsmat y = value_of("marg(net)");
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("Rows", "Cols"));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("a", "b"));

    // Two-mode data count their diagonal, and keep every sum of the longer side.
    write_dataset("wide", {{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(has_cells(value_of("marg(wide)"), {{6, 5}, {15, 7}, {0, 9}}));
    // Leaving out cells (1, 1) and (2, 2) turns row sums 6 and 15 into 5 and 10, and column sums 5
    // and 7 into 4 and 2. The third line has no row to sum, so its Rows cell is 0.
    EXPECT_TRUE(has_cells(value_of("marg(wide diag:no)"), {{5, 4}, {10, 2}, {0, 9}}));
}

TEST_F(Margins, SplitEachColumnIntoATopClass) {
    write_dataset("x", {{5, 1}, {4, NA}, {1, 1}, {0, 1}}, {{}, {"p", "q"}});
    const tsmat y = value_of("split(x)");
    EXPECT_TRUE(has_cells(y, {{1, 0}, {1, NA}, {0, 0}, {0, 0}}));
    // A split column is renamed to the lowest value in its top class, here 4 from the values 5 and
    // 4. Column q is constant, so it becomes 0, keeping its missing cell and its label.
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("4", "q"));

    // Unlabelled columns that are not split keep the numbers they are shown under.
    write_dataset("raw", {{5, 1, 2}, {4, 1, 2}, {1, 1, 0}, {0, 1, 0}});
    const tsmat raw = value_of("split(raw)");
    EXPECT_TRUE(has_cells(raw, {{1, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0, 0, 0}}));
    // The two labels 2 have different sources: the constant second column keeps its number, while
    // the third is named after its cut at 2.
    EXPECT_THAT(texts_of(raw.cdvn), ElementsAre("4", "2", "2"));
}

TEST_F(Margins, CorrelateTheCellsOfDatasets) {
    write_dataset("a", {{0, 1}, {2, 3}});
    write_dataset("b", {{0, 2}, {4, 6}});
    write_dataset("c", {{3, 2}, {1, 0}});
    // Cell by cell, b is twice a and c is 3 minus a, so the correlations are exactly 1 and -1.
    EXPECT_TRUE(has_cells(value_of("corrm(a b c diag)"), {{1, 1, -1}, {1, 1, -1}, {-1, -1, 1}}));
    EXPECT_TRUE(has_cells(value_of("corrm(a diag)"), {{1}}));
    expect_failure("y = corrm(a)", "Syntax is corrmat(<matrix> <matrix> ... [Diagok]");
    expect_failure("y = corrm(diag)", "Syntax is corrmat(<matrix> <matrix> ... [Diagok]");
    expect_failure("y = corrm(a nosuch)", "NOSUCH");
}

TEST_F(Margins, ProportionalFittingToStochasticMargins) {
    write_dataset("ones", {{1, 1}, {1, 1}}, {{"a", "b"}, {"c", "d"}});
    const std::string shown = shown_by("y = ipf(ones)");
    EXPECT_THAT(shown, HasSubstr("Diagonal valid"));
    EXPECT_THAT(shown, testing::Not(HasSubstr("Failed to converge.")));
    EXPECT_TRUE(has_cells(read_dataset("y"), {{0.5, 0.5}, {0.5, 0.5}}));

    write_dataset("wide", {{1, 2, 3, 4}, {4, 3, 2, 1}});
    const tsmat fitted = value_of("ipf(wide crit:0.000001)");
    // Rows are fitted to 1 and columns to 2 / 4 = 0.5, so both margins total 2. The criterion is
    // set below the tolerance used here.
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(fitted(1, j) + fitted(2, j), 0.5, 1e-5) << j;
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(fitted(i, 1) + fitted(i, 2) + fitted(i, 3) + fitted(i, 4), 1, 1e-5);

    // One-mode data leave the diagonal alone; a row of zeros is neither scaled nor waited for.
    write_dataset("net", {{5, 1, 3}, {2, 5, 2}, {0, 0, 0}}, {{"a", "b", "c"}});
    const std::string net = shown_by("y = ipf(net max:3)");
    EXPECT_THAT(net, HasSubstr("Diagonal ignored"));
    EXPECT_THAT(net, HasSubstr("Failed to converge."));
    const tsmat y = read_dataset("y");
    // With max:3 the fit ends before it converges, yet y is still stored and its diagonal keeps
    // the 5s.
    EXPECT_EQ(std::tuple(y(1, 1), y(2, 2), y(3, 1), y(3, 3)), std::tuple(5.f, 5.f, 0.f, 0.f));
    EXPECT_THAT(shown_by("y = ipf(wide ignorediag)"), HasSubstr("Diagonal ignored"));
    EXPECT_THAT(shown_by("y = ipf(net diag)"), HasSubstr("Diagonal valid"));
    expect_failure("y = ipf()", "Syntax is ipf(<matrix> [IGNOREDIAG]");
}

}  // namespace
}  // namespace kovalt::test

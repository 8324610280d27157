/*
 * Runs the algebra functions that fold, stack, cut, symmetrize and dichotomize matrices as typed
 * statements on small datasets. A test first writes its input under a name; value_of evaluates a
 * call on that name and hands back the result, whose cells and labels are then compared. Calls
 * that must be refused go through expect_failure with part of the message.
 */
#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Reshaping = AlgebraTest;

TEST_F(Reshaping, FoldAndStackTheMatrices) {
    // A matrix becomes one row, read row by row: {1 2} over {3 4} gives 1 2 3 4. A column label
    // joins the row and column its cell came from.
    write_stack("x", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}});
    const tsmat folded = value_of("fold(x)");
    EXPECT_TRUE(has_cells(folded, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_THAT(texts_of(folded.cdvn), ElementsAre("1-1", "1-2", "2-1", "2-2"));

    write_stack("three", {{{1}, {2}, {3}}, {{4}, {5}, {6}}});
    const tsmat stacked = value_of("le(three)");
    EXPECT_TRUE(has_cells(stacked, {{1}, {2}, {3}, {4}, {5}, {6}}));
    EXPECT_THAT(texts_of(stacked.rdvn), ElementsAre("1-1", "1-2", "1-3", "2-1", "2-2", "2-3"));
}

TEST_F(Reshaping, EachNodeTakesItsRowFromItsOwnMatrix) {
    // Ego networks: the matrix labelled after a node holds that node's row.
    const std::vector<Rows> egos = {{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {{4, 4, 4}, {5, 5, 5}, {6, 6, 6}}};
    // The matrices are labelled Bob and Ann, in the reverse order of the rows. Ann's row is
    // therefore row 1 of the second matrix, 4 4 4, and Cy, without a matrix, gets missing cells
    // from rowlas. rlas goes by matrix instead, so it leaves Cy out and keeps the order Bob, Ann.
    write_stack("egos", egos, {{"Ann", "Bob", "Cy"}, {}, {"Bob", "Ann"}});
    EXPECT_TRUE(has_cells(value_of("rowlas(egos)"), {{4, 4, 4}, {2, 2, 2}, {NA, NA, NA}}));
    const tsmat rows = value_of("rlas(egos)");
    EXPECT_TRUE(has_cells(rows, {{2, 2, 2}, {4, 4, 4}}));
    EXPECT_THAT(texts_of(rows.rdvn), ElementsAre("Bob", "Ann"));

    // Without matrix labels, position decides: matrix 2 supplies its row 2, 5 5 5.
    write_stack("plain", egos);
    EXPECT_TRUE(has_cells(value_of("rowlas(plain)"), {{1, 1, 1}, {5, 5, 5}, {NA, NA, NA}}));
    EXPECT_TRUE(has_cells(value_of("rlas(plain)"), {{1, 1, 1}, {5, 5, 5}}));
    write_stack("many", std::vector<Rows>(3, Rows{{1, 2}, {3, 4}}));
    expect_failure("y = rlas(many)", "so matrix 3 has no row of its own");
}

TEST_F(Reshaping, SymmetrizeByEachRule) {
    // The pair 3 and 5 gives 5, 3, 4 or 8 by the rule, the larger being the default. Where one
    // side is missing, the present 4 is used under every rule, neither halved nor lost.
    write_dataset("x", {{0, 3, 1}, {5, 0, NA}, {2, 4, 0}});
    const std::pair<const char*, Rows> cases[] = {
        {"sym(x)", {{0, 5, 2}, {5, 0, 4}, {2, 4, 0}}},
        {"sym(x min)", {{0, 3, 1}, {3, 0, 4}, {1, 4, 0}}},
        {"sym(x avg)", {{0, 4, 1.5}, {4, 0, 4}, {1.5, 4, 0}}},
        {"sym(x total)", {{0, 8, 3}, {8, 0, 4}, {3, 4, 0}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    // A matrix that is not square has no opposite cells and comes back unchanged.
    write_dataset("wide", {{1, 2, 3}});
    EXPECT_TRUE(has_cells(value_of("sym(wide)"), {{1, 2, 3}}));
}

TEST_F(Reshaping, DichotomizeByTheOperatorAsTyped) {
    // Without an operator the test is above 0. The reversed spellings => and =< work like >= and
    // <=, and a missing cell stays missing whatever the operator.
    write_dataset("x", {{9, 1, 2, 3, NA}});
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"dich(x)", {1, 1, 1, 1, NA}},      {"dich(x ge 2)", {1, 0, 1, 1, NA}}, {"dich(x >= 2)", {1, 0, 1, 1, NA}},
        {"dich(x > 2)", {1, 0, 0, 1, NA}},  {"dich(x <= 2)", {0, 1, 1, 0, NA}}, {"dich(x < 2)", {0, 1, 0, 0, NA}},
        {"dich(x = 3)", {0, 0, 0, 1, NA}},  {"dich(x eq 3)", {0, 0, 0, 1, NA}}, {"dich(x <> 3)", {1, 1, 1, 0, NA}},
        {"dich(x ne 3)", {1, 1, 1, 0, NA}}, {"dich(x,>=,2)", {1, 0, 1, 1, NA}}, {"dich(x => 2)", {1, 0, 1, 1, NA}},
        {"dich(x =< 2)", {0, 1, 1, 0, NA}}, {"dich(x,=>,2)", {1, 0, 1, 1, NA}}, {"dich(x = >= 2)", {1, 0, 1, 1, NA}},
    };
    for (const auto& [call, row] : cases) EXPECT_TRUE(has_cells(value_of(call), {row})) << call;
    // A square matrix loses its diagonal.
    write_dataset("square", {{5, 5}, {5, 5}});
    EXPECT_TRUE(has_cells(value_of("dich(square >= 5)"), {{0, 1}, {1, 0}}));
}

TEST_F(Reshaping, SyntaxLinesWithoutAnInput) {
    EXPECT_THAT(shown_by("y = sym()"), HasSubstr("Syntax is <outfile> = SYM(<infile>[max|min])\n"
                                                 "Example: y = sym(orchard max)"));
    EXPECT_THAT(shown_by("y = dich()"), HasSubstr("Syntax is <outfile> = DICHOTOMIZE(<infile><operator><value>)\n"
                                                  "Example: y = DICH(orchard92 le 3)"));
    EXPECT_THAT(shown_by("y = rowlas()"), HasSubstr("Syntax is <outfile> = ROWLAS(<infile>)"));
    EXPECT_THAT(shown_by("y = rlas()"), HasSubstr("Syntax is <outfile> = rlas(<infile>])"));
    EXPECT_FALSE(exists("y"));
}

}  // namespace
}  // namespace kovalt::test

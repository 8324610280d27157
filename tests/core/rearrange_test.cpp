/*
 * Checks operations that move, select, add or look up rows and columns, and above all whether the
 * labels and selections kept beside the cells stay in step with them. Many tests start from
 * labelled() and apply several operations to one matrix, so each expectation depends on the steps
 * before it. In stacks the matrix number is the first index, ahead of row and column.
 */
#include "core/rearrange.h"

#include "core/transpose.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

// Neither the rows b, c, a nor the columns y, x stand in label order, so sorting by label has
// something to move.
tsmat labelled() {
    tsmat m = matrix_of({{1, 2}, {5, 6}, {3, 4}});
    m.rdvn = {"b", "c", "a"};
    m.cdvn = {"y", "x"};
    return m;
}

TEST(Transpose, ADimensionWhoseCounterpartHadNoLabelsEndsWithout) {
    // The first width makes the matrix square, the second goes one column past two tiles; both
    // leave a partly filled tile at the edge.
    for (const int nc : {tile_side + 5, 2 * tile_side + 1}) {
        tsmat m(tile_side + 5, nc);
        std::iota(m.cells().begin(), m.cells().end(), 0.0f);
        m.rdvn = all_labels({"first"}, m.nr());
        m.rdsl = {2};
        const tsmat old = m;
        transpose(m);
        for (int i = 1; i <= old.nr(); ++i) {
            for (int j = 1; j <= nc; ++j) ASSERT_EQ(m(j, i), old(i, j));
        }
        EXPECT_EQ(m.cdvn, old.rdvn);
        EXPECT_EQ(m.cdsl, old.rdsl);
        // The old columns had no labels or selection, so the former row labels must not linger on
        // the new rows.
        EXPECT_FALSE(m.rdvn.hasval() || m.rdsl.hasval());
    }
}

TEST(Transpose, StacksAndSquareMatricesAreMarked) {
    tsmat3 stack(1, 2, 2);
    stack(2, 1, 2) = 7;
    transpose(stack);
    EXPECT_TRUE(has_cells(stack.level(2), {{0}, {7}}));
    EXPECT_EQ(stack.title, "Transpose");

    tsmat m(2, 2);
    m.title = "A";
    transposesquarematrix(m);
    EXPECT_EQ(m.title, "Transpose of A");
    m = labelled();
    EXPECT_THROW(transposesquarematrix(m), Error);
}

TEST(Submatrix, TakesTheSelectionInItsOrderOrInThatOfTheMatrix) {
    tsmat m = labelled();
    m.rdsl = {3, 1};
    const tsmat part = copydsl(m);
    // copydsl follows the selection, row 3 before row 1, and takes both columns because none are
    // selected.
    EXPECT_TRUE(has_cells(part, {{3, 4}, {1, 2}}));
    EXPECT_THAT(part.rdvn, ElementsAre("a", "b"));
    EXPECT_FALSE(part.rdsl.hasval());

    m.cdsl = {2};
    keep_selected(m);
    // keep_selected keeps rows 1 and 3 in matrix order, although the selection names 3 first.
    EXPECT_TRUE(has_cells(m, {{2}, {4}}));
    EXPECT_THAT(m.cdvn, ElementsAre("x"));
    // A list passed as an argument is taken literally: an empty one gives no rows, unlike an empty
    // selection held by the matrix.
    EXPECT_EQ(submatrix(m, {}, {1}).nr(), 0);
    EXPECT_THROW((void)submatrix(m, {3}, {1}), Error);
}

TEST(Submatrix, OfAStack) {
    tsmat3 stack(2, 2, 2);
    stack(2, 1, 2) = 7;
    stack.mdvn = {"then", "now"};
    // A matrix may be selected twice, so two matrices grow into three.
    stack.mdsl = {2, 2, 1};
    stack.cdsl = {2};
    const tsmat3 part = copydsl(stack);
    EXPECT_THAT(part.mdvn, ElementsAre("now", "now", "then"));
    EXPECT_TRUE(has_cells(extractmatrix(part, 2), {{7}, {0}}));
}

TEST(Submatrix, AMissingRealBecomesZeroInAnIntegerMatrix) {
    timat whole = converted<int>(matrix_of({{2.5, NA}}));
    EXPECT_TRUE(has_cells(whole, {{2, 0}}));
    // The integer type has a missing value of its own, which survives conversion to int and to
    // float; only a missing real is lost as 0.
    whole(1, 1) = missing_integer;
    EXPECT_TRUE(has_cells(converted<int>(whole), {{NA, 0}}));
    EXPECT_TRUE(has_cells(converted<float>(whole), {{NA, 0}}));
}

TEST(Rearrange, SortingMovesTheLabelsAlong) {
    tsmat m = labelled();
    // Column 0 stands for the row labels, giving c, b, a.
    sortrowsbycol(m, 0, Order::descending);
    EXPECT_TRUE(has_cells(m, {{5, 6}, {1, 2}, {3, 4}}));
    sortrowsbycol(m, 2);
    EXPECT_THAT(m.rdvn, ElementsAre("b", "a", "c"));
    sortcolsbylabel(m);
    EXPECT_TRUE(has_cells(m, {{2, 1}, {4, 3}, {6, 5}}));
    reversecols(m);
    // Row 3 comes to the top, but reorderrows moves the cells alone: the labels stay b, a, c,
    // whereas reversecols took its labels along.
    reorderrows(m, {3, 1, 2});
    EXPECT_TRUE(has_cells(m, {{5, 6}, {1, 2}, {3, 4}}));
    EXPECT_THAT(m.rdvn, ElementsAre("b", "a", "c"));
    EXPECT_THAT(m.cdvn, ElementsAre("y", "x"));
}

TEST(Rearrange, SortsByAnAttributeOrByColumnLabelsCanDescend) {
    tsmat m = labelled();
    m.cdvn = {"x", "y"};
    // The attribute puts rows 2, 3, 1 in order; the label sort then puts y before x.
    sortrowsbyattribute(m, tivec{1, 3, 2}, Order::descending);
    sortcolsbylabel(m, Order::descending);
    EXPECT_TRUE(has_cells(m, {{6, 5}, {4, 3}, {2, 1}}));
}

TEST(Rearrange, ALabelFollowsItsColumnAmongUnlabelledOnes) {
    tsmat m = matrix_of({{1, 2, 3}});
    m.cdvn = {"first"};
    swapcols(m, 1, 3);
    EXPECT_EQ(getvbcn(m, 1, "first"), 1);
    // Columns without a label are named by their former numbers, so that "first" can sit in place
    // 3 with no gap before it.
    EXPECT_THAT(m.cdvn, ElementsAre("3", "2", "first"));
}

TEST(Rearrange, DeletingAndAppending) {
    tsmat m = labelled();
    deleterow(m, 1);
    deletecol(m, 1);
    appendrows(m, matrix_of({{NA}}));
    EXPECT_TRUE(has_cells(m, {{6}, {4}, {NA}}));
    // The appended row is named by its number in its own matrix, 1, not by its new place, 3.
    EXPECT_THAT(m.rdvn, ElementsAre("c", "a", "1"));
    EXPECT_THAT(m.cdvn, ElementsAre("x"));
    EXPECT_THROW(deleterow(m, 4), Error);
}

TEST(Columns, ATableGrowsAndKeepsItsCells) {
    timat table;
    EXPECT_EQ(storevariable(table, "a", std::vector{1.0}), 1);
    EXPECT_EQ(appendcol(table, "b", tivec{2}), 2);
    // A longer column adds rows, and the earlier columns are filled with 0.
    EXPECT_EQ(appendcol(table, "c", tsvec{3, missing_as<float>}), 3);
    EXPECT_EQ(storevariable(table, "a", tivec{4, 5}), 1);
    insertcol(table, 2, "new");
    // The unknown key "key" gets a new third row, with 9 in column 2.
    addkeypair(table, "key", 9, 2);
    EXPECT_TRUE(has_cells(table, {{4, 0, 2, 3}, {5, 0, 0, NA}, {0, 9, 0, 0}}));
    EXPECT_THAT(table.cdvn, ElementsAre("a", "new", "b", "c"));
    EXPECT_EQ(getvbrn(table, "key", 2), 9);
    // Column labels are matched by case here, so "B" does not find b.
    EXPECT_EQ(getvbcn(table, 1, "B"), NA);
}

TEST(Columns, ARowOfTheTableCanBeStoredInIt) {
    tsmat table = matrix_of({{1, 2}, {3, 4}});
    // The source is a row of the table that is being enlarged, so its values must outlast the move
    // of the cells: {1, 2} becomes the third column.
    appendcol(table, "", table.row(1));
    copyvec2row(table, 3, table.row(1));
    insertcol(table, 1, "", table.row(2));
    EXPECT_TRUE(has_cells(table, {{3, 1, 2, 1}, {4, 3, 4, 2}, {2, 1, 2, 1}}));
}

TEST(Columns, AStackSharesItsColumnsAmongItsMatrices) {
    tsmat3 table;
    table.setnm(2);
    storecolumn(table, 1, "in", tdvec{1, 2});
    // Adding "out" for matrix 2 gives matrix 1 the same column, filled with 0.
    storecolumn(table, 2, "out", tivec{3, 4});
    EXPECT_EQ(storecolumn(table, 2, "in", tsvec{5, 6}), 1);
    EXPECT_TRUE(has_cells(table.level(1), {{1, 0}, {2, 0}}));
    EXPECT_TRUE(has_cells(table.level(2), {{5, 3}, {6, 4}}));
    EXPECT_EQ(getbyname(table, 2, 2, "out"), 4);
    // Neither a third matrix nor a column of one value for two rows is accepted.
    EXPECT_THROW(storecolumn(table, 3, "in", tsvec{5, 6}), Error);
    EXPECT_THROW(storecolumn(table, 1, "in", tsvec{5}), Error);
}

TEST(Columns, ALabelWinsOverKeywordsAndNumbers) {
    tsmat m(1, 3);
    EXPECT_EQ(trygetcol(m, "3"), 3);
    m.cdvn = {"Labor", "1", "z"};
    EXPECT_EQ(trygetcol(m, "LABOR"), 1);
    EXPECT_EQ(trygetcol(m, "labels"), 0);
    // The label "1" on column 2 beats the number 1; without labels, "3" above was read as a
    // number.
    EXPECT_EQ(trygetcol(m, "1"), 2);
    for (const char* word : {"0", "4", "q"}) EXPECT_EQ(trygetcol(m, word), std::nullopt);
}

}  // namespace
}  // namespace kovalt::test

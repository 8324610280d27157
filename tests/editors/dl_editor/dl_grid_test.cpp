/*
 * Checks how labels are read from a grid of text cells in the different DL layouts, and how the
 * grid is tidied and its matrix size reported. Each test builds its cells with grid_of, passes the
 * grid to a function such as getlabels with a layout and heading flags, and compares the resulting
 * labels as plain texts. Positions in the grid count from 0 and are given column first, then row.
 */
#include "editors/dl_editor/dl_grid.h"

#include <gmock/gmock.h>

#include "editors/dl_editor/dl_test_grids.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

// Two steps: label_order works out the order and in_order applies it, so the labels passed in stay
// as they were met.
Texts sorted(const tstrvec& labels, LabelSort sort) { return texts_of(in_order(labels, label_order(labels, sort))); }

// nodelist1 takes the egos of all rows before the other names, so Eve precedes Cy. edgelist23
// takes both ends row by row, so b precedes c. In nodelist2 an empty cell ends its row, which is
// why e9 is never gathered.
TEST(DLEditorLabels, GatherEachLayoutsFieldsOnceInTheOrderMet) {
    struct Case {
        DLLayout layout;
        std::vector<Texts> rows;
        Texts row_labels, column_labels, matrix_labels;
    };
    const Case cases[] = {
        // A row without an ego stops nothing: Eve, who names nobody, is still an ego.
        {DLLayout::nodelist1,
         {{"Ann", "Bob"}, {"Bob", "Cy", "Ann"}, {"", "Dee"}, {"Eve", "Ann"}},
         {"Ann", "Bob", "Eve", "Cy", "Dee"},
         {"Ann", "Bob", "Eve", "Cy", "Dee"},
         {}},
        {DLLayout::nodelist2, {{"w1", "e1", "e2"}, {"w2", "e2", "", "e9"}}, {"w1", "w2"}, {"e1", "e2"}, {}},
        // An empty second field still leaves the first.
        {DLLayout::edgelist2, {{"p", "x"}, {"q", ""}}, {"p", "q"}, {"x"}, {}},
        {DLLayout::edgelist23,
         {{"a", "b", "Kin"}, {"c", "a", "kin"}},
         {"a", "b", "c"},
         {"a", "b", "c"},
         {"Kin", "kin"}},
        {DLLayout::valued_piles, {{"a", "b", "3"}, {"c", "2"}}, {"a", "b", "c"}, {"a", "b", "c"}, {}},
        // The fifth row has no relation: its ego counts, and nothing after it.
        {DLLayout::nodearray2,
         {{"a", "r", "x"}, {"b", "s", "y", "x"}, {"c", "r"}, {"d", "s", "z"}, {"e", "", "w"}, {"f", "r", "v"}},
         {"a", "b", "c", "d", "e"},
         {"x", "y", "z"},
         {"r", "s"}},
        // Here the relation comes first and the actor second.
        {DLLayout::nodearray2b, {{"r", "a", "x"}, {"s", "b", "y"}}, {"a", "b"}, {"x", "y"}, {"r", "s"}},
        {DLLayout::nodearray1,
         {{"a", "r", "b", "c"}, {"d", "s", "a"}},
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"},
         {"r", "s"}},
    };
    for (const Case& c : cases) {
        tstringdb grid = grid_of(c.rows);
        const GatheredLabels labels = getlabels(grid, {.layout = c.layout});
        SCOPED_TRACE(static_cast<int>(c.layout));
        EXPECT_EQ(texts_of(labels.rows), c.row_labels);
        EXPECT_EQ(texts_of(labels.columns), c.column_labels);
        EXPECT_EQ(texts_of(labels.matrices), c.matrix_labels);
    }
}

TEST(DLEditorLabels, FullMatrixTakesEveryHeadingOrNumbersTheDataRows) {
    // Headings are taken as they stand: the blank one and the second "a" stay, since each stands
    // for a data row. The first data row and column move to 1.
    tstringdb grid = grid_of({{"", "x", "y"}, {"a", "1", "2"}, {"", "3", "4"}, {"a", "5", "6"}});
    const GatheredLabels both =
        getlabels(grid, {.layout = DLLayout::full_matrix, .row_headings = true, .col_headings = true});
    EXPECT_EQ(texts_of(both.rows), (Texts{"a", "", "a"}));
    EXPECT_EQ(texts_of(both.columns), (Texts{"x", "y"}));
    EXPECT_EQ(both.firstrow, 1);
    EXPECT_EQ(both.firstcol, 1);

    // Without row headings the three data rows are numbered from 1, and column 0 becomes data, so
    // its blank heading counts too.
    const GatheredLabels columns_only = getlabels(grid, {.layout = DLLayout::full_matrix, .col_headings = true});
    EXPECT_EQ(texts_of(columns_only.rows), (Texts{"1", "2", "3"}));
    EXPECT_EQ(texts_of(columns_only.columns), (Texts{"", "x", "y"}));
}

TEST(DLEditorLabels, SortsNumbersByValueBeforeWordsByCharacterCodes) {
    // As texts "10" precedes "9" because '1' sorts before '9', and "B" precedes "a" because
    // capitals have lower codes.
    const tstrvec labels(Texts{"10", "9", "a", "B"});
    EXPECT_EQ(sorted(labels, LabelSort::numbers_first), (Texts{"9", "10", "B", "a"}));
    EXPECT_EQ(sorted(labels, LabelSort::texts), (Texts{"10", "9", "B", "a"}));
    EXPECT_EQ(sorted(labels, LabelSort::as_met), (Texts{"10", "9", "a", "B"}));
}

TEST(DLEditorLabels, TrimsCellsAndFitsTheGridToThem) {
    tstringdb grid = grid_of({{" a\tb ", ""}, {"", "\tc"}});
    grid.setrowcount(30);
    grid.setcolcount(30);
    // This is column 4, row 7, the farthest filled cell, so fitting must leave 5 columns and 8
    // rows. Trimming also removes tabs inside a text.
    grid.setvalue(4, 7, "z");
    runtrim(grid);
    EXPECT_EQ(grid.getvalue(0, 0), "ab");
    EXPECT_EQ(grid.getvalue(1, 1), "c");
    fit_to_contents(grid);
    EXPECT_EQ(grid.rowcount(), 8);
    EXPECT_EQ(grid.colcount(), 5);

    // A grid without contents shrinks to a single cell, not to nothing.
    tstringdb empty;
    empty.setrowcount(30);
    fit_to_contents(empty);
    EXPECT_EQ(empty.rowcount() * empty.colcount(), 1);
}

TEST(DLEditorLabels, DimensionsSayLevelsOnlyWhereRelationsAreGathered) {
    // edgelist1 pools both ends into a, b and c. edgelist3 keeps rows a, b apart from columns b, c
    // and counts kin and work as levels.
    tstringdb grid = grid_of({{"a", "b", "kin"}, {"b", "c", "work"}});
    EXPECT_EQ(dimensions_report(grid, {.layout = DLLayout::edgelist1}), "Matrix will have 3 rows and 3 columns.");
    EXPECT_EQ(dimensions_report(grid, {.layout = DLLayout::edgelist3}),
              "Matrix will have 2 rows, 2 columns, and 2 levels.");
}

}  // namespace
}  // namespace kovalt::test

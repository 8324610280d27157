/*
 * Turns small text grids into datasets, layout by layout, and checks the cells and labels that are
 * read back. The saved() helper writes under the one name "out" and keeps the conversion's report
 * in last, so a test that wants a second matrix has to read it from "out" before it saves again.
 * NA marks a missing cell.
 */
#include "editors/dl_editor/dl_conversion.h"

#include "editors/dl_editor/dl_test_grids.h"
#include "platform/error.h"
#include "storage/dataset_names.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class DLConversion : public Sandbox {
protected:
    /// The dataset that the grid of these rows saves as.
    tsmat saved(const std::vector<Texts>& rows, const DLOptions& options, int k = 1) {
        tstringdb grid = grid_of(rows);
        last = convert_grid(grid, options, "out");
        return read_dataset("out", k);
    }

    DLSaved last;
};

// Labels are no keys here: both rows named a stay apart. The w is no number, so its cell is
// missing, or 0 with recoding.
TEST_F(DLConversion, FullMatrixReadsEveryColumnAndKeepsRowsWithEqualLabels) {
    // The heading row has a gap, and two rows share a label.
    const std::vector<Texts> grid = {{"", "x", "", "z"}, {"a", "1", "2", "3"}, {"a", "4", "w", "6"}};
    const tsmat kept = saved(grid, {.layout = DLLayout::full_matrix, .row_headings = true, .col_headings = true});
    EXPECT_TRUE(has_cells(kept, {{1, 2, 3}, {4, NA, 6}}));
    EXPECT_THAT(kept.rdvn, ElementsAre("a", "a"));
    EXPECT_THAT(kept.cdvn, ElementsAre("x", "", "z"));
    EXPECT_EQ(last.matrices, 0);

    const tsmat recoded = saved(
        grid, {.layout = DLLayout::full_matrix, .row_headings = true, .col_headings = true, .recode_to_zero = true});
    EXPECT_TRUE(has_cells(recoded, {{1, 2, 3}, {4, 0, 6}}));
}

TEST_F(DLConversion, SortedLabelsTakeTheirCellsAlong) {
    const tsmat full = saved({{"", "10", "9"}, {"b", "1", "2"}, {"a", "3", "4"}}, {.layout = DLLayout::full_matrix,
                                                                                   .row_headings = true,
                                                                                   .col_headings = true,
                                                                                   .sort_alphabetically = true,
                                                                                   .symmetrize = false});
    // 9 comes before 10, though by characters 10 would be first. Row a held 3 under 10 and 4 under
    // 9, so it comes out as 4, 3.
    EXPECT_THAT(full.rdvn, ElementsAre("a", "b"));
    EXPECT_THAT(full.cdvn, ElementsAre("9", "10"));
    EXPECT_TRUE(has_cells(full, {{4, 3}, {2, 1}}));

    const tsmat list = saved({{"c", "a"}, {"b", "c"}}, {.layout = DLLayout::edgelist1, .sort_alphabetically = true});
    EXPECT_THAT(list.rdvn, ElementsAre("a", "b", "c"));
    // An edge without a value counts as 1: c to a is row 3, column 1, and b to c is row 2, column
    // 3.
    EXPECT_TRUE(has_cells(list, {{NA, NA, NA}, {NA, NA, 1}, {1, NA, NA}}));
}

// The order of the rows can matter: ? and then 2 gives 2, but 2 and then ? gives missing. The
// duplicates option decides for pairs without values, where x twice is 2 or 1, while the values 2
// and 3 give 5 even under ignore.
TEST_F(DLConversion, RepeatedPairsCountOrNotButValuesAlwaysAddUp) {
    struct Case {
        DLLayout layout;
        std::vector<Texts> rows;
        DuplicateTies duplicates;
        Rows cells;
    };
    const Case cases[] = {
        {DLLayout::nodelist2, {{"p", "x", "x"}}, DuplicateTies::sum, {{2}}},
        {DLLayout::nodelist2, {{"p", "x", "x"}}, DuplicateTies::ignore, {{1}}},
        {DLLayout::edgelist2, {{"p", "x", "2"}, {"p", "x", "3"}}, DuplicateTies::ignore, {{5}}},
        {DLLayout::edgelist2, {{"p", "x"}, {"p", "x"}}, DuplicateTies::sum, {{2}}},
        {DLLayout::edgelist2, {{"p", "x"}, {"p", "x"}}, DuplicateTies::ignore, {{1}}},
        // A value that is no number leaves the cell missing until a number comes.
        {DLLayout::edgelist2, {{"p", "x", "?"}, {"p", "x", "2"}}, DuplicateTies::sum, {{2}}},
        {DLLayout::edgelist2, {{"p", "x", "2"}, {"p", "x", "?"}}, DuplicateTies::sum, {{NA}}},
        // Under "Ignore" a pair without a value is there once, beside the values.
        {DLLayout::edgelist2, {{"p", "x", "2"}, {"p", "x", ""}, {"p", "x", "3"}}, DuplicateTies::ignore, {{4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        EXPECT_TRUE(has_cells(saved(c.rows, {.layout = c.layout, .duplicates = c.duplicates}), c.cells));
    }
}

// a to b is 2 and b to a is 5, so both become 5. The 1 from b to c has no opposite and is copied
// across. Cells without a tie either way end as 0.
TEST_F(DLConversion, ListsSymmetrizeByTheLargerCellAndThenRecode) {
    const std::vector<Texts> grid = {{"a", "b", "2"}, {"b", "a", "5"}, {"b", "c", "1"}};
    EXPECT_TRUE(has_cells(saved(grid, {.layout = DLLayout::edgelist1, .symmetrize = true, .recode_to_zero = true}),
                          {{0, 5, 0}, {5, 0, 1}, {0, 1, 0}}));
    // A node list counts each alter; a row without an ego is skipped, and the egos after it still count.
    const tsmat listed =
        saved({{"a", "b", "c"}, {"", "a"}, {"c", "a"}}, {.layout = DLLayout::nodelist1, .recode_to_zero = true});
    // Egos come first, in row order, then the nodes that are only alters, which is why b is last
    // although it is read before c.
    EXPECT_THAT(listed.rdvn, ElementsAre("a", "c", "b"));
    EXPECT_TRUE(has_cells(listed, {{0, 1, 1}, {1, 0, 0}, {0, 0, 0}}));
}

// Nodes become rows and attributes columns. No row gives the sex of a or the age of b, so those
// two cells have no value.
TEST_F(DLConversion, NodeAttributesRecodeMissingWhenAsked) {
    const std::vector<Texts> grid = {{"a", "age", "30"}, {"b", "sex", "1"}};
    EXPECT_TRUE(has_cells(saved(grid, {.layout = DLLayout::nodeatt}), {{30, NA}, {NA, 1}}));
    EXPECT_TRUE(has_cells(saved(grid, {.layout = DLLayout::nodeatt, .recode_to_zero = true}), {{30, 0}, {0, 1}}));
}

TEST_F(DLConversion, EdgeArrayAddsOnlyTheRelationsGiven) {
    const std::vector<Texts> grid = {{"", "", "kin", "work"}, {"a", "b", "2", ""}, {"b", "a", "", "x"}};
    const DLOptions options{.layout = DLLayout::edgearray1, .col_headings = true};
    const tsmat kin = saved(grid, options, 1);
    // Unlike in an edge list, an empty value is no tie here, so b to a is missing in kin. In the
    // second matrix, the x is no number and is missing too.
    EXPECT_TRUE(has_cells(kin, {{NA, 2}, {NA, NA}}));
    EXPECT_THAT(kin.mdvn, ElementsAre("kin", "work"));
    EXPECT_TRUE(has_cells(read_dataset("out", 2), {{NA, NA}, {NA, NA}}));
    EXPECT_EQ(last.matrices, 2);

    // With row headings the first column is no node, and one relation column fewer is left.
    const tsmat shifted = saved({{"1", "a", "b", "3", "4"}}, {.layout = DLLayout::edgearray2, .row_headings = true});
    // Of the five fields, the first is the heading, a and b are the nodes, and 3 and 4 belong to
    // two relations, which are numbered for want of names.
    EXPECT_TRUE(has_cells(shifted, {{3}}));
    EXPECT_THAT(shifted.mdvn, ElementsAre("1", "2"));
}

TEST_F(DLConversion, ThreeColumnListWritesOneSortedMatrixPerRelation) {
    const std::vector<Texts> grid = {{"a", "b", "kin", "2"},
                                     {"a", "b", "kin", "3"},
                                     {"b", "a", "Kin", ""},
                                     {"a", "a", "", "9"},
                                     {"b", "b", "kin", "w"}};
    std::vector<int> seen;
    tstringdb table = grid_of(grid);
    last = convert_grid(table, {.layout = DLLayout::edgelist23, .title = "Ties"}, "out",
                        [&](int done, int) { seen.push_back(done); });
    // Progress is told once for each matrix, counted from 1.
    EXPECT_THAT(seen, ElementsAre(1, 2));
    const tsmat capital = read_dataset("out", 1);
    EXPECT_THAT(capital.mdvn, ElementsAre("Kin", "kin"));
    // Relation names are case-sensitive, so Kin has a matrix of its own, where the empty value
    // counts as 1.
    EXPECT_TRUE(has_cells(capital, {{NA, NA}, {1, NA}}));
    // 5 is 2 + 3. The w becomes 0 here, where an edgelist2 cell would be missing. The row without
    // a relation is left out, so its 9 turns up nowhere.
    EXPECT_TRUE(has_cells(read_dataset("out", 2), {{NA, 5}, {NA, 0}}));
    EXPECT_EQ(last.matrices, 2);
    EXPECT_EQ(capital.title, "Ties");

    // No row names a relation, so there is no matrix to write, and that is an error.
    EXPECT_THROW(saved({{"a", "b", ""}}, {.layout = DLLayout::edgelist3}), Error);
}

TEST_F(DLConversion, ProjectionAddsTheProductsOfEveryRow) {
    // Two persons at the events x and y: the products of each person's values add up.
    const tsmat projected =
        saved({{"p", "x", "r", "2"}, {"p", "y", "r", "3"}, {"q", "x", "r", "1"}, {"q", "y", "r", "4"}},
              {.layout = DLLayout::edgelist3, .convert = true});
    // x with x is 5, x with y is 10 and y with y is 25. The persons are summed away, so the rows
    // of the result are events.
    EXPECT_TRUE(has_cells(projected, {{2 * 2 + 1 * 1, 2 * 3 + 1 * 4}, {3 * 2 + 4 * 1, 3 * 3 + 4 * 4}}));
    EXPECT_THAT(projected.rdvn, ElementsAre("x", "y"));
    EXPECT_EQ(last.rows, 2);
}

// Members of a pile are tied to each other but not to themselves, so d, alone in its pile, has no
// tie at all. In a valued pile the last field is a weight, and weights add up: 2 + 0.5 = 2.5.
TEST_F(DLConversion, PilesTieEveryPairOfMembersBothWays) {
    const std::vector<Texts> grid = {{"a", "b", "c"}, {"d"}};
    EXPECT_TRUE(has_cells(saved(grid, {.layout = DLLayout::piles}),
                          {{NA, 1, 1, NA}, {1, NA, 1, NA}, {1, 1, NA, NA}, {NA, NA, NA, NA}}));
    EXPECT_TRUE(has_cells(saved({{"a", "b", "2"}, {"a", "b", "0.5"}}, {.layout = DLLayout::valued_piles}),
                          {{NA, 2.5}, {2.5, NA}}));
}

TEST_F(DLConversion, NodeArrayStopsAtAnUnknownEgoAndLeavesUntiedColumnsMissing) {
    const std::vector<Texts> grid = {{"a", "r", "x", "y"}, {"b", "s", "y"}, {"", "r", "x"}, {"c", "r", "y"}};
    const DLOptions options{.layout = DLLayout::nodearray2, .recode_to_zero = true};
    const tsmat r = saved(grid, options, 1);
    // The row with an empty ego ends the reading, so c never becomes a row; a node list skips just
    // that row.
    EXPECT_THAT(r.rdvn, ElementsAre("a", "b"));
    EXPECT_THAT(r.mdvn, ElementsAre("r", "s"));
    EXPECT_TRUE(has_cells(r, {{1, 1}, {0, 0}}));
    // Nobody is tied to x in s, so even recoding leaves that column missing. Column y has a tie
    // from b, so the cell of a becomes 0.
    EXPECT_TRUE(has_cells(read_dataset("out", 2), {{NA, 0}, {NA, 1}}));

    // The relation first: the same ties from the fields the other way round.
    const tsmat b =
        saved({{"r", "a", "x", "y"}, {"s", "b", "y"}}, {.layout = DLLayout::nodearray2b, .recode_to_zero = true});
    EXPECT_THAT(b.rdvn, ElementsAre("a", "b"));
    EXPECT_TRUE(has_cells(b, {{1, 1}, {0, 0}}));
}

// Values are compared exactly in doubles, so a detour through singles would show. 46337 squared is
// 2147117569, just under the largest 32-bit integer, 2147483647, so the product still fits the
// kept type.
TEST_F(DLConversion, OverALoadedDatasetEveryLayoutCountsInDoublesAndKeepsItsCellType) {
    struct Case {
        std::vector<Texts> rows;
        DLOptions options;
        int i, j;  // the cell that is checked
        double value;
        datatype saved;
    };
    constexpr datatype integers = datatype::integerdt;
    // 46337 squared and 84621094 have no single of their own.
    const Case cases[] = {
        {{{"a", "b", "84621094"}, {"b", "a", "84621094"}},
         {.layout = DLLayout::edgelist1, .recode_to_zero = true, .kept_type = integers},
         2,
         1,
         84621094,
         integers},
        {{{"a", "b", "84621094"}},
         {.layout = DLLayout::valued_piles, .recode_to_zero = true, .kept_type = integers},
         1,
         2,
         84621094,
         integers},
        {{{"p", "x", "r", "46337"}, {"p", "y", "r", "3"}},
         {.layout = DLLayout::edgelist3, .recode_to_zero = true, .convert = true, .kept_type = integers},
         1,
         1,
         46337.0 * 46337,
         integers},
        {{{"a", "b", "0.1"}, {"b", "a", "2.5"}},
         {.layout = DLLayout::edgearray1, .recode_to_zero = true, .kept_type = datatype::doubledt},
         1,
         2,
         0.1,
         datatype::doubledt},
        {{{"a", "b", "c"}, {"a", "c"}},
         {.layout = DLLayout::nodelist1, .recode_to_zero = true, .kept_type = datatype::smallintdt},
         1,
         3,
         2,
         datatype::smallintdt},
        // A column without ties is missing, which no integer holds, but a single does.
        {{{"a", "r", "b"}},
         {.layout = DLLayout::nodearray1, .recode_to_zero = true, .kept_type = integers},
         1,
         2,
         1,
         datatype::singledt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.options.layout));
        DLOptions options = c.options;
        options.title = "Counts of 2027";
        tstringdb grid = grid_of(c.rows);
        convert_grid(grid, options, "out");
        EXPECT_EQ(stored_type("out"), c.saved);
        const tdmat back = load_dataset<tdmat>("out");
        EXPECT_EQ(back(c.i, c.j), c.value);
        EXPECT_EQ(back.title, "Counts of 2027");
        // The same grid as new data is saved in singles.
        options.kept_type = datatype::nodt;
        convert_grid(grid, options, "new");
        EXPECT_EQ(stored_type("new"), datatype::singledt);
    }
}

TEST_F(DLConversion, AFailedWriteLeavesTheOldDatasetAndClaimsNothing) {
    tstringdb grid = grid_of({{"a", "b"}});
    // This call fails for want of the folder, the next one because of its default options; neither
    // may leave a header named out.
    EXPECT_THROW(convert_grid(grid, {.layout = DLLayout::edgelist1}, "nowhere/out"), FileError);
    EXPECT_THROW(convert_grid(grid, {}, "out"), Error);
    EXPECT_FALSE(HeaderFileExists("out"));
    EXPECT_EQ(save_report({2, 3, 0}, "/d/out.##h"), "A matrix of 2 rows and 3 columns was saved as dataset /d/out.##h");
    // The third count brings levels into the sentence: 0 leaves them out, and 1 is enough to name
    // them.
    EXPECT_EQ(save_report({2, 3, 1}, "x"), "A matrix of 2 rows, 3 columns, and 1 levels was saved as dataset x");
}

}  // namespace
}  // namespace kovalt::test

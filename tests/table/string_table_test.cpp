/*
 * Builds small tables from literal rows and checks how they are searched, sorted, edited, shown
 * and exchanged with the clipboard, text files, matrices and workbooks. Row 0 holds the variable
 * names and column 0 the row labels, so most operations treat both apart from the data. Cells are
 * addressed column first, while worksheets and matrices take the row first. Lowering a row or
 * column count only hides cells, so several tests raise the count again after a load to see that
 * no old text comes back. The last tests run the same kinds of operation through a wrapper that
 * edits the grid it is given but follows rules of its own.
 */
#include "table/string_table.h"

#include <bit>
#include <cmath>

#include <gmock/gmock.h>

#include "base/number_text.h"
#include "base/values.h"
#include "platform/user.h"
#include "support/sandbox.h"
#include "table/grid_wrapper.h"
#include "table/table_exchange.h"
#include "table/workbook.h"

namespace kovalt {
namespace {

/// A table from rows of texts, row 0 first.
tstringdb table_of(const std::vector<std::vector<std::string>>& rows) {
    tstringdb table;
    table.setrowcount(int(rows.size()));
    for (int r = 0; r < std::ssize(rows); ++r) {
        // Columns are added as wider rows turn up and never taken away, so rows may differ in
        // length; the cells a short row lacks stay empty.
        if (table.colcount() < std::ssize(rows[r])) table.setcolcount(int(rows[r].size()));
        for (int c = 0; c < std::ssize(rows[r]); ++c) table.setvalue(c, r, rows[r][c]);
    }
    return table;
}

// Starts at row 0, so the expected lists begin with the column's name.
std::vector<std::string> column_of(const tstringdb& table, int c) {
    std::vector<std::string> texts;
    for (int r = 0; r < table.rowcount(); ++r) texts.push_back(table.getvalue(c, r));
    return texts;
}

TEST(StringTable, FindsVariablesAndSpecialColumnsByKeyword) {
    tstringdb table = table_of({{"case", "f", "Sex/2", "@age"}});
    EXPECT_EQ(table.findvariable("from"), 1);   // a name matches every word it begins
    EXPECT_EQ(table.findvariable("sex/1"), 2);  // switches aside
    EXPECT_EQ(table.findvariable("age"), 3);
    EXPECT_EQ(table.findvariable("ages"), -1);  // "@": the whole word
    // No column here is an id column, so the argument comes back as the fallback; in `ties` below
    // the same call finds column 0.
    EXPECT_EQ(table.lookupidcol(5), 5);
    table.setrowcount(3);
    // The name is unknown, so a column is appended after the four present and its rows 1 and 2 are
    // filled with the given default. The row count has to be raised first for there to be rows to
    // fill.
    EXPECT_EQ(table.getvarnum("wave", true, "0", true), 4);
    EXPECT_EQ(column_of(table, 4), (std::vector<std::string>{"wave", "0", "0"}));

    tstringdb ties = table_of({{"ID", "Member", "Alter2"}, {"1", "a", "b"}, {"2", "a", "c"}});
    EXPECT_EQ(ties.lookupidcol(5), 0);
    EXPECT_EQ(ties.getfromcol(), 1);
    EXPECT_EQ(ties.gettocol(), 2);
    EXPECT_EQ(ties.findfromto("a", "c"), 2);
    // Ties are directed: the row from a to c doesn't answer for c to a.
    EXPECT_EQ(ties.findfromto("c", "a"), -1);
    ties.deletevariable("id");  // column 0 never goes
    EXPECT_EQ(ties.colcount(), 3);
}

TEST(StringTable, TellsMissingAndNumericCells) {
    const tstringdb table = table_of({{"", "#code", "$age", "age", "mixed"},
                                      {"", "x", "1", "1", "1"},
                                      {"?", "y", "2", "", "x"},
                                      {" NA ", "", "", "?", ""},
                                      {".I", "", "", "", ""},
                                      {".", "", "", "", ""},
                                      {"na.", "", "", "", ""},
                                      {"??", "", "", "", ""}});
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(table.ismissing(0, r)) << r;
    for (int r = 5; r <= 7; ++r) EXPECT_FALSE(table.ismissing(0, r)) << r;
    // A leading `#` makes a variable numeric whatever its cells hold, and a leading `$` makes it
    // text even if they are all numbers. Without either the cells decide: missing ones are passed
    // over, and a single word such as the `x` under `mixed` is enough for text.
    EXPECT_TRUE(table.isnumericvar(1));
    EXPECT_FALSE(table.isnumericvar(2));
    EXPECT_TRUE(table.isnumericvar(3));
    EXPECT_FALSE(table.isnumericvar(4));
    // Being declared numeric doesn't give the `x` a value; it reads as missing.
    EXPECT_TRUE(is_missing(table.getreal(1, 1)));
    EXPECT_EQ(table.getreal(3, 1), 1.0);
}

TEST(StringTable, SortsRowsByNumberOrTextWithShellsSort) {
    tstringdb table = table_of({{"id", "v"}, {"a", "10"}, {"b", "9"}, {"c", "100"}, {"d", "x"}});
    // Compared as texts, 10 and 100 would come before 9. Numbers are compared by value and come
    // before words, and the names in row 0 stay in place.
    table.sortrows(1, 'a');
    EXPECT_EQ(column_of(table, 0), (std::vector<std::string>{"id", "b", "a", "c", "d"}));
    table.sortrows(1, 'D');  // only a lower-case d is descending
    EXPECT_TRUE(table.sortedascending);
    // A double click on a name sorts by that column in the direction opposite to the last sort, so
    // the current cell must be in row 0 and `sortedascending` must be up to date.
    table.setcurrent(1, 0);
    table.DblClick();  // the last sort was ascending
    EXPECT_EQ(column_of(table, 1), (std::vector<std::string>{"v", "x", "100", "10", "9"}));
    table.DblClick();
    EXPECT_EQ(column_of(table, 1), (std::vector<std::string>{"v", "9", "10", "100", "x"}));

    tstringdb columns = table_of({{"", "c", "a", "b"}});
    columns.sortcolumnsalphabetically();
    EXPECT_EQ(columns.getvarname(1), "a");
    EXPECT_EQ(columns.getvarname(3), "c");
}

TEST(StringTable, DeletesOrEmptiesASelectionAndCountsWhatIsUsed) {
    tstringdb table = table_of({{"", "a", "b", "c"}, {"1", "x", "y", "z"}, {"2", "u", "v", "w"}});
    // The selection runs from column 2, row 1 to column 3, row 2. It leaves out the names, so the
    // cells are emptied and the columns stay; the second selection starts at row 0 and takes the
    // columns away.
    table.setselection(2, 1, 3, 2);
    table.Deleteselection();
    EXPECT_EQ(table.colcount(), 4);
    EXPECT_EQ(table.getvalue(2, 1), "");
    EXPECT_EQ(table.getvarname(2), "b");
    table.setselection(2, 0, 3, 2);
    table.Deleteselection();
    EXPECT_EQ(table.colcount(), 2);
    int nr = -1, nc = -1;
    table.getuseddimensions(nr, nc);
    // These are the indices of the last used row and column, not counts: three rows and two
    // columns remain, giving 2 and 1.
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(nc, 1);

    tstringdb corner = table_of({{"label", ""}, {"", ""}});
    corner.getuseddimensions(nr, nc);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(nc, 0);
}

TEST(StringTable, SetsWidthsAndDecimalsFromTheTexts) {
    tstringdb table = table_of({{"", "name", "long"}, {"1", "2.5", std::string(30, 'w')}});
    EXPECT_EQ(table.setautowidth(1), 7 * 4 + 10);  // never capped
    EXPECT_EQ(table.setautowidth(2), 100);
    EXPECT_EQ(table.setautodec(1), 3);
    EXPECT_EQ(table.setautodec(2), 0);
    EXPECT_EQ(tstringdb().getmaxwidth(0, false), 11);
}

TEST(StringTable, ShowsNumbersWithTheirColumnsDecimalsOnlyWhenNumeric) {
    tstringdb table = table_of({{"", "1.5", "b"}, {"2.5", "2.5", "0.25"}, {"y", "label", "7"}});
    table.setcoldec(1, 2);
    table.setcoldec(2, -1);
    EXPECT_EQ(table.shown(1, 1), "2.5");
    table.usenumeric = true;
    EXPECT_EQ(table.shown(1, 1), "2.50");
    EXPECT_EQ(table.shown(1, 2), "label");
    // With -1 as the column's decimals, the whole number 7 still gets one place.
    EXPECT_EQ(table.shown(2, 2), "7.0");
    EXPECT_EQ(table.shown(1, 0), "1.5");  // headings stay as typed
    EXPECT_EQ(table.shown(0, 1), "2.5");
    table.setcoldec(2, table.d);
    EXPECT_EQ(table.shown(2, 1), "0.250");
}

TEST(StringTable, WritesNumbersAsTheShortestTextOfTheirSingle) {
    tstringdb table;
    table.setreal(0, 0, 0.1);
    EXPECT_EQ(table.getvalue(0, 0), "0.1");
    table.setreal(0, 0, 1.0 / 3);
    EXPECT_EQ(static_cast<float>(table.getreal(0, 0)), static_cast<float>(1.0 / 3));
    EXPECT_EQ(table.getvalue(0, 0), "0.33333334");
    // Whole numbers keep their positional form however few digits they need; only the general format's own
    // exponents stay.
    for (const auto& [x, text] : std::vector<std::pair<double, std::string>>{{16777216.0, "16777216"},
                                                                             {30, "30"},
                                                                             {-1000, "-1000"},
                                                                             {2.5e10, "24999999488"},
                                                                             {1.5e-7, "1.5E-7"},
                                                                             {1e20, "1E20"},
                                                                             {123456789, "123456792"}}) {
        // The value is rounded to a single before it becomes text. Near 2.5e10 singles lie 2048
        // apart and the closest is 24999999488; near 123456789 they lie 8 apart, which gives
        // 123456792.
        table.setreal(0, 0, x);
        EXPECT_EQ(table.getvalue(0, 0), text) << x;
    }

    // The text is the one of fewest digits that reads back as the single, found by trying each count in turn.
    std::uint32_t state = 12345;
    for (int k = 0; k < 20000; ++k) {
        // The unsigned arithmetic wraps around, and the fixed start makes each run try the same
        // bit patterns; a failure prints the pattern so that it can be tried alone.
        state = state * 1664525 + 1013904223;
        const float x = std::bit_cast<float>(state);  // either sign, any magnitude
        if (!std::isfinite(x)) continue;
        // Nine significant digits always identify a single, so this is the fallback when no
        // shorter text reads back as the same value.
        std::string fewest = FloatToStr(x, 9);
        for (int digits = 1; digits < 9; ++digits) {
            const std::string text = FloatToStr(x, digits);
            if (static_cast<float>(*parse_real(text)) == x) {
                fewest = text;
                break;
            }
        }
        // A whole number may come out of the search with an exponent. Asking for one digit more
        // than the exponent writes it in full: 30 is found as 3E1 and becomes 30 with two digits.
        // Negative exponents, and those from 15 up, stay.
        if (const auto e = fewest.find('E'); e != std::string::npos && fewest[e + 1] != '-') {
            const int exponent = std::stoi(fewest.substr(e + 1));
            if (exponent < 15) fewest = FloatToStr(x, exponent + 1);
        }
        ASSERT_EQ(single_text(x), fewest) << std::bit_cast<std::uint32_t>(x);
    }
}

TEST(StringTable, AWorkbooksKindOfValueGoesWithItsCellUntilTheCellIsWrittenAgain) {
    tstringdb table;
    table.setrowcount(3), table.setcolcount(3);
    table.set_read_value(1, 1, "12", SheetValue::text);
    table.set_read_value(2, 1, "TRUE", SheetValue::boolean);
    // The new row moves both cells to row 2, and the swap then exchanges their columns, so the
    // text ends in column 2 and the boolean in column 1.
    table.insertrow(0);
    table.swapcolumns(1, 2);
    EXPECT_EQ(table.read_kind(2, 2), SheetValue::text);
    EXPECT_EQ(table.read_kind(1, 2), SheetValue::boolean);
    EXPECT_EQ(table.getvalue(1, 2), "TRUE");
    // The text is the same as before, yet writing it drops the kind: what counts is that the cell
    // was written, not that it changed.
    table.setvalue(2, 2, "12");
    table.setsingle(1, 2, 1);
    EXPECT_EQ(table.read_kind(2, 2), SheetValue::empty);
    EXPECT_EQ(table.read_kind(1, 2), SheetValue::empty);
}

TEST(TableExchange, PastesAndCopiesClipboardTexts) {
    tstringdb table;
    table.setrowcount(4);
    table.setcolcount(4);
    table.setvalue(0, 0, "kept");
    table.setcurrent(2, 3);
    PasteClipboardIntoGrid(table, "a\tb\r\nc\td\r\n");
    // The block fills columns 2 and 3 of rows 3 and 4, and the table ends one row and one column
    // past it.
    EXPECT_EQ(table.rowcount(), 6);
    EXPECT_EQ(table.colcount(), 5);
    EXPECT_EQ(table.getvalue(3, 4), "d");
    EXPECT_EQ(table.getvalue(0, 0), "kept");
    PasteClipboardIntoGrid(table, "");
    EXPECT_EQ(table.rowcount(), 6);

    table.setselection(2, 3, 3, 4);
    // A copied selection parts its rows with a bare carriage return and ends without one, whereas
    // copying the whole table puts a tab after each cell and a full line break after each row.
    EXPECT_EQ(CopyGridSelectionToClipboard(table), "a\tb\rc\td");
    EXPECT_EQ(copyalltoclipboard(table_of({{"a", "b"}, {"c", "d"}})), "a\tb\t\r\nc\td\t\r\n");

    tstringdb reshaped;
    reshaped.setrowcount(10);
    reshaped.setcolcount(10);
    PasteClipboardReshapingGrid(reshaped, "x\ty\tz\nw\nv\tu");
    // Here the table takes the size of the text, shrinking from 10 by 10 to its three lines and
    // its widest line's three cells.
    EXPECT_EQ(reshaped.rowcount(), 3);
    EXPECT_EQ(reshaped.colcount(), 3);
}

class TableFiles : public test::Sandbox {};

TEST_F(TableFiles, TextFilesRoundTheirCellsAsTheyShould) {
    const tstringdb table = table_of({{"\"x\"", ""}, {"a b", "1"}});
    SaveToText(table, "t.txt");
    // A cell that already has its quotes isn't quoted again, an empty one is written as a pair of
    // quotes, and a tab follows even the last cell of a row.
    EXPECT_EQ(test::read_bytes("t.txt"), "\"x\"\t\"\"\t\r\n\"a b\"\t\"1\"\t\r\n");

    test::write_bytes("d.txt", "id age\n\na,,b\nx  y\n\"a b\" c\n");
    tstringdb loaded = table_of({{"old", "old", "old", "old"}, {"old", "old", "old", "old"}});
    loaded.setrowcount(1);  // hidden cells must not come back
    // The blank line is skipped, leaving four rows. Spaces and commas both part cells, and two in
    // a row enclose an empty one: `x  y` puts the y in column 2. Quotes keep `a b` together.
    loadfromtext(loaded, "d.txt", "");
    EXPECT_EQ(loaded.rowcount(), 4);
    EXPECT_EQ(loaded.colcount(), 3);
    EXPECT_EQ(column_of(loaded, 1), (std::vector<std::string>{"age", "", "", "c"}));
    EXPECT_EQ(column_of(loaded, 2), (std::vector<std::string>{"", "b", "y", ""}));
    EXPECT_EQ(loaded.getvalue(0, 3), "a b");
    loaded.setrowcount(9);
    EXPECT_EQ(loaded.getvalue(3, 1), "");

    test::write_bytes("c.csv", "x, y\n");
    loadfromcsv(loaded, "c.csv");
    EXPECT_EQ(loaded.getvalue(1, 0), " y");
}

TEST_F(TableFiles, AGridBecomesAMatrixWithMissingValuesForWhatIsNoNumber) {
    const tstringdb table = table_of({{"", "p", "q"}, {"r1", "0.1", "?"}, {"r2", "", "x"}});
    tsmat m;
    GridToMatrix(table, m);
    ASSERT_EQ(m.nr(), 2);
    ASSERT_EQ(m.nc(), 2);
    EXPECT_EQ(m.rdvn[2], "r2");
    EXPECT_EQ(m.cdvn[1], "p");
    EXPECT_EQ(m(1, 1), 0.1f);
    EXPECT_TRUE(is_missing(m(1, 2)));
    EXPECT_TRUE(is_missing(m(2, 1)));
    EXPECT_TRUE(is_missing(m(2, 2)));

    SaveToKOVALT(table, "grid");
    tstringdb back;
    loadfromkovalt(back, "grid", 1);
    EXPECT_EQ(back.rowcount(), 3);
    EXPECT_EQ(back.colcount(), 3);
    EXPECT_EQ(back.getvalue(1, 1), "0.1");
    // The file keeps the missing value as a number, so it comes back as 1E38 rather than `?` or
    // `x`; turning the grid into a matrix again makes it missing once more.
    EXPECT_EQ(back.getvalue(2, 2), "1E38");
    EXPECT_EQ(back.getvalue(0, 2), "r2");
    tsmat again;
    GridToMatrix(back, again);
    EXPECT_TRUE(is_missing(again(2, 2)));
    EXPECT_EQ(again(1, 1), 0.1f);

    tstringdb placed;
    // The offset of two columns puts matrix cell (1, 1) in column 3, row 1, with its column label
    // above it in row 0.
    copyfromtmat(placed, m, 2, 0);
    EXPECT_EQ(placed.getvalue(3, 1), "0.1");
    EXPECT_EQ(placed.getvalue(3, 0), "p");
    EXPECT_EQ(placed.getvalue(0, 1), "");  // no row labels away from column 0
    EXPECT_EQ(placed.getvalue(4, 2), "");  // missing
}

TEST_F(TableFiles, AWorkbookLoadEmptiesTheTableAndStartsAtA1) {
    Workbook book;
    Worksheet& sheet = book.sheets.emplace_back("s");
    sheet.set_text(1, 2, "b");
    sheet.set_number(2, 3, 0.1);
    book.write("w.xlsx");

    tstringdb table = table_of({{"old", "old", "old", "old", "old"}, {"old", "old", "old", "old", "old"}});
    loadfromexcel(table, "w.xlsx", 1);
    // The sheet's first filled cell is in its second row and third column, but the table counts
    // from A1, so the empty rows and columns before it are kept.
    EXPECT_EQ(table.rowcount(), 3);
    EXPECT_EQ(table.colcount(), 4);
    EXPECT_EQ(table.getvalue(2, 1), "b");
    EXPECT_EQ(table.getvalue(3, 2), "0.1");
    EXPECT_EQ(table.getvalue(0, 0), "");
    loadfromexcel(table, "w.xlsx", 1, 10, 0);
    EXPECT_EQ(table.rowcount(), 11);
    table.setcolcount(5);
    EXPECT_EQ(table.getvalue(4, 0), "");  // the old hidden text is gone

    // The quotes around the name are dropped and the extension is replaced, so the workbook is
    // saved.xlsx.
    SaveGridToWorkbook(table, "\"saved.txt\"");
    EXPECT_EQ(Workbook::read("saved.xlsx").sheets[0].text(1, 2), "b");
}

TEST_F(TableFiles, AWorkbookHoldsNumbersOnlyWhereTheTextIsTheNumbersOwn) {
    // A cell becomes a number only if writing that number gives the same text back: 007 would
    // return as 7 and 1.50 as 1.5, so both stay texts.
    const tstringdb table = table_of({{"", "x"}, {"007", "0.1"}, {"b", "1.50"}, {"c", "-2E-7"}});
    SaveGridToWorkbook(table, "n.txt");
    const Worksheet sheet = Workbook::read("n.xlsx").sheets[0];
    EXPECT_EQ(sheet.kind(1, 0), SheetValue::text);  // an id keeps its zeros
    EXPECT_EQ(sheet.number(1, 1), 0.1);
    EXPECT_EQ(sheet.text(2, 1), "1.50");
    EXPECT_EQ(sheet.number(3, 1), -2e-7);

    // Stands in for the user, so that no program is started: it records what would be launched or
    // said, and `answers` decides whether the launch succeeds.
    struct Opener final : User {
        bool launch(const Launch& launch) override {
            seen.push_back(launch);
            return answers;
        }
        Answer message(MessageKind, std::string_view text, Buttons) override {
            messages.emplace_back(text);
            return Answer::ok;
        }
        std::vector<Launch> seen;
        std::vector<std::string> messages;
        bool answers = true;
    } opener;
    const UserScope scope(opener);
    const std::string path = transferToExcel(table, "ties: a/b");
    ASSERT_EQ(opener.seen.size(), 1u);
    EXPECT_EQ(opener.seen[0].program, "xdg-open");
    EXPECT_THAT(opener.seen[0].arguments, testing::ElementsAre(path));
    const Workbook shown = Workbook::read(path);
    // A sheet name can't hold a colon or a slash, so each is replaced by an underscore.
    EXPECT_EQ(shown.sheets[0].name, "ties_ a_b");
    EXPECT_EQ(sheet_text(shown.sheets[0], 1, 0), "007");

    EXPECT_TRUE(opener.messages.empty());
    opener.answers = false;
    const std::string unopened = transferToExcel(table, "");
    ASSERT_EQ(opener.messages.size(), 1u);
    // If the launch fails, the workbook is still written, and the message has to name its path for
    // the user to find it.
    EXPECT_NE(opener.messages[0].find(unopened), std::string::npos) << opener.messages[0];
}

TEST(GridWrapper, ReadsTiesFromIdsAndKeepsItsOwnRules) {
    tstringdb grid = table_of({{"from", "to"}, {"a->b/2", ""}, {"a->", "."}, {"ab", "NA"}});
    tstringgriddb table(grid);
    const struct {
        int row;
        const char *from, *to;
    } ties[] = {{1, "a", "b"}, {2, "a", ""}, {3, "", "b"}};
    for (const auto& [row, from, to] : ties) {
        EXPECT_EQ(table.fromnode(row), from) << row;
        EXPECT_EQ(table.tonode(row), to) << row;
    }
    // Column 1 is empty in this row, so the match comes from the id, split at its arrow and cut at
    // the slash: `a->b/2` is a tie from a to b.
    EXPECT_EQ(table.findfromto("a", "b"), 1);
    EXPECT_EQ(table.gettocol(), 1);
    EXPECT_EQ(table.fromcol, 0);  // untouched by the other lookup
    // The wrapper's rule is the reverse of the table's own: here a lone dot is missing and NA is
    // not.
    EXPECT_TRUE(table.ismissing(1, 2));
    EXPECT_FALSE(table.ismissing(1, 3));

    table.deletecol(1);
    EXPECT_EQ(grid.colcount(), 1);
    EXPECT_EQ(table.getvarnum("wave", true, true), 1);
    EXPECT_EQ(grid.getvalue(1, 1), "");  // no default value here
}

class GridWrapperFiles : public test::Sandbox {};

TEST_F(GridWrapperFiles, ReadsCommaTextIntoTheColumnsItHas) {
    test::write_bytes("c.txt", "a, b \"c d\"\na,,b\n");
    tstringdb grid;
    grid.setcolcount(3);
    tstringgriddb table(grid);
    LoadFromText(table, "c.txt");
    EXPECT_EQ(grid.rowcount(), 2);
    EXPECT_EQ(grid.getvalue(2, 0), "c d");
    // The empty cell between two commas is stored as a single space, while the space after the
    // comma in the first line opens no cell of its own.
    EXPECT_EQ(grid.getvalue(1, 1), " ");
    grid.setcolcount(1);
    // Loading doesn't widen the grid: with one column the rest of each line is dropped, and the
    // hidden b from the first load is cleared as well.
    LoadFromText(table, "c.txt");
    EXPECT_EQ(grid.getvalue(0, 0), "a");
    grid.setcolcount(3);
    EXPECT_EQ(grid.getvalue(1, 0), "");

    grid.setcurrent(0, 0);
    EXPECT_FALSE(table.DblClick());
    EXPECT_EQ(seen.messages.size(), 1u);
}

}  // namespace
}  // namespace kovalt

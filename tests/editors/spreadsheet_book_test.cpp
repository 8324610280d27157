/*
 * Runs SpreadsheetBook and read_adjacency_workbook without a window: sheets are laid out, an
 * operation is called, and the table or the dataset saved from it is compared. sheet_of() and
 * cells_of() turn texts into a table and back. Table cells are named column first, from (1, 1),
 * and row 1 and column 1 hold labels, so data cell (r, c) of a dataset lies at table cell (c + 1,
 * r + 1).
 */
#include "editors/spreadsheet/spreadsheet_book.h"

#include "base/random.h"
#include "editors/spreadsheet/excel_adjacency.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A sheet from rows of texts laid on the table from its corner (1, 1): labels in the first row and column.
SheetPage& sheet_of(SpreadsheetBook& book, const std::string& caption, const std::vector<Texts>& rows) {
    // The longest row gives the width, and cells that shorter rows lack are not set. There must be
    // at least one row, as the maximum of an empty range is undefined.
    const int columns = int(std::ranges::max(rows, {}, &Texts::size).size());
    // buildonesheet counts data rows and columns only, so the label row and column are taken off:
    // three rows of three texts make a 2 x 2 sheet.
    SheetPage& page = book.buildonesheet(int(rows.size()) - 1, columns - 1);
    page.caption = caption;
    for (int r = 0; r < std::ssize(rows); ++r) {
        for (int c = 0; c < std::ssize(rows[r]); ++c) page.table.setvalue(c + 1, r + 1, rows[r][c]);
    }
    return page;
}

/// The texts of the table from its corner (1, 1) on.
std::vector<Texts> cells_of(const tstringdb& table) {
    std::vector<Texts> rows;
    // rowcount() and colcount() include index 0, which holds nothing of the sheet, so the last row
    // is rowcount() - 1.
    for (int r = 1; r < table.rowcount(); ++r) {
        Texts& row = rows.emplace_back();
        for (int c = 1; c < table.colcount(); ++c) row.push_back(table.getvalue(c, r));
    }
    return rows;
}

class SpreadsheetBookTest : public Sandbox {
protected:
    SpreadsheetBook book;
};

TEST_F(SpreadsheetBookTest, SavesEverySheetWithTheLargestUsedSizeAndReadsItBack) {
    sheet_of(book, "Matrix 1", {{"", "a", "b"}, {"x", "1", ""}, {"", "-", "1E38"}});
    sheet_of(book, "Friends", {{"", "", "", "c"}, {"", "0.1", "", ""}, {"", "", "", ""}, {"z", "", "", "7"}});
    // The active sheet's labels come first in the saved dataset, so the choice of sheet decides
    // the labels expected below.
    book.sheets.set_active(0);
    book.filename = "net";
    EXPECT_EQ(book.savetokovalt(filetype::ft_kovalt5), "net");

    // Three rows and three columns; the first sheet's missing cells and those it lacks are missing.
    const tsmat first = read_dataset("net", 1), second = read_dataset("net", 2);
    // The first sheet uses 2 x 2 cells and the second 3 x 3, so both are saved as 3 x 3. A "-" is
    // saved as 0, and 1E38 as missing.
    EXPECT_TRUE(has_cells(first, {{1, NA, NA}, {0, NA, NA}, {NA, NA, NA}}));
    EXPECT_EQ(second(1, 1), 0.1F);
    EXPECT_TRUE(has_cells(second, {{0.1, NA, NA}, {NA, NA, NA}, {NA, NA, 7}}));
    // Labels of the active sheet, and beyond it those of the first sheet that reaches so far.
    EXPECT_THAT(texts_of(first.rdvn), ElementsAre("x", "", "z"));
    EXPECT_THAT(texts_of(first.cdvn), ElementsAre("a", "b", "c"));
    // The caption "Matrix 1" gives way to the file's name and the sheet's number, in the book as
    // well as in the file, while "Friends" stays.
    EXPECT_THAT(texts_of(first.mdvn), ElementsAre("net1", "Friends"));
    EXPECT_EQ(book.sheets.page(0).caption, "net1");

    // The single-file form holds all the sheets under the one name, and opens again.
    book.filename = "copy";
    EXPECT_EQ(book.savetokovalt(filetype::ft_kovalt7), "copy.kov");
    SpreadsheetBook again;
    again.openfromkovalt("copy.kov", filetype::ft_kovalt7);
    ASSERT_EQ(again.sheets.count(), 2);
    EXPECT_EQ(again.sheets.page(1).caption, "Friends");
    EXPECT_THAT(cells_of(again.sheets.page(1).table),
                ElementsAre(ElementsAre("ID", "a", "b", "c"), ElementsAre("x", "0.1", "", ""),
                            ElementsAre("", "", "", ""), ElementsAre("z", "", "", "7")));
    // The text shows 0.1, but the cell holds the exact single that was saved, so another save
    // would lose nothing.
    EXPECT_EQ(again.sheets.page(1).table.held(2, 2), 0.1F);
    EXPECT_EQ(again.presentft, filetype::ft_kovalt7);
}

TEST_F(SpreadsheetBookTest, ASingleSheetTakesTheFilesNameAndAnEmptyOneIsOneMissingCell) {
    // None of the 30 x 30 cells is used, so the saved size falls to the smallest, 1 x 1. With one
    // sheet the label is the bare name, "solo" and not "solo1".
    book.buildonesheet(30, 30).caption = "Matrix 1";
    book.filename = "solo";
    book.savetokovalt(filetype::ft_kovalt5);
    const tsmat m = read_dataset("solo");
    EXPECT_TRUE(has_cells(m, {{NA}}));
    EXPECT_EQ(m.rdvn.n() + m.cdvn.n(), 0);
    EXPECT_THAT(texts_of(m.mdvn), ElementsAre("solo"));
}

TEST_F(SpreadsheetBookTest, SavesOneDatasetASheetWithBlankCellsMissing) {
    // The caption becomes the dataset's name, with the slash, which cannot stand in a file name,
    // turned into "_". Row "y" has a label but no value and is still saved, as a missing cell.
    sheet_of(book, "a/b", {{"", ""}, {"", "1"}, {"y", ""}});
    sheet_of(book, "", {{"", "p"}, {"", "2"}});
    EXPECT_EQ(book.save_multiple(), 2);
    EXPECT_TRUE(has_cells(read_dataset("a_b"), {{1}, {NA}}));
    // A sheet without a caption is saved under its number in the book.
    const tsmat second = read_dataset("2");
    EXPECT_THAT(texts_of(second.cdvn), ElementsAre("p"));
    EXPECT_EQ(second.rdvn.n(), 0);

    // A word in a data cell cannot be saved as a number, so the call throws instead of storing it
    // as missing.
    sheet_of(book, "words", {{"", ""}, {"", "many"}});
    EXPECT_THROW(book.save_multiple(), Error);
}

TEST_F(SpreadsheetBookTest, SortsTheDataRowsOfEverySheetInOneOrder) {
    sheet_of(book, "one", {{"", "key"}, {"r1", "10"}, {"r2", "9"}, {"r3", "100"}});
    sheet_of(book, "two", {{"", "x"}, {"s1", "a"}, {"s2", "b"}, {"s3", "c"}});
    book.sheets.set_active(0);
    // Column 2 of the table is the first data column. Its texts are compared as numbers, giving 9,
    // 10, 100 where an order by text would give 10, 100, 9. Sheet two has no numbers to sort by;
    // its rows move as those of the active sheet do, so s2 comes first.
    book.sort_rows(2, false);
    EXPECT_THAT(cells_of(book.sheets.page(0).table), ElementsAre(ElementsAre("", "key"), ElementsAre("r2", "9"),
                                                                 ElementsAre("r1", "10"), ElementsAre("r3", "100")));
    EXPECT_THAT(cells_of(book.sheets.page(1).table)[1], ElementsAre("s2", "b"));
    book.sort_rows(2, true);
    EXPECT_THAT(cells_of(book.sheets.page(1).table)[1], ElementsAre("s3", "c"));
}

TEST_F(SpreadsheetBookTest, RandomFillsOnlyTheSelectedDataCells) {
    sheet_of(book, "s", {{"", "a", "b"}, {"x", "", ""}, {"y", "", ""}});
    book.random({.left = 1, .top = 3, .right = 3, .bottom = 3});  // row 3 whole, its label included
    const tstringdb& table = book.sheets.page(0).table;
    EXPECT_EQ(table.getvalue(1, 3), "y");
    EXPECT_TRUE(table.isempty(2, 2));
    for (const int c : {2, 3}) {
        ASSERT_TRUE(table.held(c, 3));
        EXPECT_GE(*table.held(c, 3), 0);
        EXPECT_LT(*table.held(c, 3), 1);
    }

    // Row by row from a seed taken from the clock.
    fix_clock_seed(11);
    // The book seeds itself from the fixed clock, and SystemRandomize() below starts the same
    // sequence again. The loop must therefore draw in the order in which the book filled the
    // cells: along row 2, then along row 3.
    book.random({.left = 2, .top = 2, .right = 3, .bottom = 3});
    SystemRandomize();
    for (const auto& [c, r] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) {
        // A cell holds a single, so the double drawn is narrowed before the exact comparison.
        EXPECT_EQ(table.held(c, r), static_cast<float>(SystemRandomReal())) << c << " " << r;
    }
    // The fixed seed is not part of the book and would outlast this test.
    fix_clock_seed(std::nullopt);
}

TEST_F(SpreadsheetBookTest, SymmetrizesNumbersOfTheDataAreaByEachRule) {
    // The one pair off the diagonal is 9 and 10: the maximum writes 10 to both cells, the minimum
    // 9, the average 9.5. Labels follow the missing rule too: choose_non_missing fills the blank
    // row label from column "a" and the blank column label from row "b", while both_missing leaves
    // them blank.
    const std::vector<Texts> sheet = {{"", "a", ""}, {"", "", "9"}, {"b", "10", ""}};
    struct Case {
        SymmetrizeMethod method;
        SymmetrizeMissing rule;
        std::vector<Texts> expected;
    };
    const std::vector<Case> cases = {
        {SymmetrizeMethod::maximum, SymmetrizeMissing::both_missing, {{"", "a", ""}, {"", "", "10"}, {"b", "10", ""}}},
        {SymmetrizeMethod::minimum, SymmetrizeMissing::both_missing, {{"", "a", ""}, {"", "", "9"}, {"b", "9", ""}}},
        {SymmetrizeMethod::average,
         SymmetrizeMissing::choose_non_missing,
         {{"", "a", "b"}, {"a", "", "9.5"}, {"b", "9.5", ""}}},
    };
    for (const Case& c : cases) {
        // symmetrize changes the sheet in place, so each case needs a book of its own.
        SpreadsheetBook one;
        sheet_of(one, "s", sheet);
        EXPECT_TRUE(one.symmetrize(c.method, c.rule));
        EXPECT_EQ(cells_of(one.sheets.page(0).table), c.expected);
    }

    // A value at or above 1E37 is missing like a blank one.
    SpreadsheetBook large;
    // Under both_missing one missing half empties the pair: 1E38 takes the 3 with it, and the 4
    // goes because its mirror is blank.
    sheet_of(large, "s", {{"", "", "", ""}, {"", "", "1E38", "4"}, {"", "3", "", ""}, {"", "", "", ""}});
    large.symmetrize(SymmetrizeMethod::average, SymmetrizeMissing::both_missing);
    EXPECT_THAT(cells_of(large.sheets.page(0).table)[1], ElementsAre("", "", "", ""));
    EXPECT_THAT(cells_of(large.sheets.page(0).table)[3], ElementsAre("", "", "", ""));

    SpreadsheetBook words;
    sheet_of(words, "s", {{"", "", ""}, {"", "", "x"}, {"", "1", ""}});
    EXPECT_THROW(words.symmetrize(SymmetrizeMethod::maximum, SymmetrizeMissing::both_missing), Error);
    SpreadsheetBook oblong;
    sheet_of(oblong, "s", {{"", ""}, {"", "1"}, {"", "2"}});
    // Only a square sheet has mirrored cells. Another shape is reported by false, whereas a word
    // among the numbers throws.
    EXPECT_FALSE(oblong.symmetrize(SymmetrizeMethod::maximum, SymmetrizeMissing::both_missing));
    EXPECT_FALSE(oblong.missings_from_mirrors());
}

TEST_F(SpreadsheetBookTest, TransformsTheDataAreaAndLeavesLabelsAndMissingCells) {
    sheet_of(book, "s", {{"", "a", "b", "c"}, {"a", "10", "1", ""}, {"b", "2", "0.5", "5"}, {"c", "", "-", "0"}});
    // Each value x becomes maximum + minimum - x, here 5 + 0 - x: 1 turns into 4 and 2 into 3. The
    // diagonal has no part in the extremes, so its 10 turns into -5.
    book.reverse();  // off the diagonal 1, 2, 5 and a "-" read as 0; the diagonal too is reversed
    EXPECT_THAT(cells_of(book.sheets.page(0).table),
                ElementsAre(ElementsAre("", "a", "b", "c"), ElementsAre("a", "-5", "4", ""),
                            ElementsAre("b", "3", "4.5", "0"), ElementsAre("c", "", "5", "5")));
    book.dichotomize(Comparison::greater, 4);
    EXPECT_THAT(cells_of(book.sheets.page(0).table)[2], ElementsAre("b", "0", "1", "0"));
    EXPECT_THAT(cells_of(book.sheets.page(0).table)[3], ElementsAre("c", "", "1", "1"));

    SpreadsheetBook mirrors;
    sheet_of(mirrors, "s", {{"", "", "", ""}, {"", "", "", "1E38"}, {"", "7", "", ""}, {"", "8", "", ""}});
    // A missing cell takes its mirror's value, and 1E38 counts as missing: the 7 and the 8 of the
    // first column are copied into the first row.
    EXPECT_TRUE(mirrors.missings_from_mirrors());
    EXPECT_THAT(cells_of(mirrors.sheets.page(0).table),
                ElementsAre(ElementsAre("", "", "", ""), ElementsAre("", "", "7", "8"), ElementsAre("", "7", "", ""),
                            ElementsAre("", "8", "", "")));
}

TEST_F(SpreadsheetBookTest, TransposesAndSetsTheDiagonalWithinTheSheet) {
    sheet_of(book, "s", {{"", "a", "b"}, {"r1", "1", "2"}, {"r2", "3", "4"}, {"r3", "5", "6"}, {"r4", "7", "8"}});
    // The sheet is 4 x 2, so its diagonal ends after two cells, the 1 and the 4; rows r3 and r4
    // have none.
    book.set_diagonal("0");
    book.transpose();
    EXPECT_THAT(cells_of(book.sheets.page(0).table),
                ElementsAre(ElementsAre("", "r1", "r2", "r3", "r4"), ElementsAre("a", "0", "3", "5", "7"),
                            ElementsAre("b", "2", "0", "6", "8")));
    EXPECT_EQ(book.sheets.page(0).table.rowcount(), 4);
}

TEST_F(SpreadsheetBookTest, ReadsWorkbooksAndCommaTextFromTheirFirstCell) {
    Workbook book_file;
    Worksheet& sheet = book_file.sheets.emplace_back("Trust");
    sheet.set_text(2, 3, "late");  // the used range starts at D3
    sheet.set_number(4, 5, 0.25);
    book_file.write("w.xlsx");
    // Added after the write, so w.xlsx has the Trust sheet alone while book_file has both.
    // Worksheet cells count from 0, row first: (2, 3) above is D3, at table cell (4, 3).
    Worksheet& bad = book_file.sheets.emplace_back("Bad");
    bad.set_number(0, 0, 1);
    bad.set_error(0, 1, "#N/A");
    bad.set_number(1, 0, 2);
    book.openfromexcel("w.xlsx");
    ASSERT_EQ(book.sheets.count(), 1);
    const tstringdb& trust = book.sheets.page(0).table;
    EXPECT_EQ(trust.rowcount(), 6);
    EXPECT_EQ(trust.colcount(), 7);
    EXPECT_EQ(trust.getvalue(4, 3), "late");
    EXPECT_EQ(trust.getvalue(6, 5), "0.25");
    book.load_workbook(book_file);
    ASSERT_EQ(book.sheets.count(), 2);
    EXPECT_EQ(book.sheets.page(1).table.getvalue(1, 1), "1");
    // The sheet is read up to the error in B1 and no further: A2 held a 2, yet its table cell is
    // empty.
    EXPECT_TRUE(book.sheets.page(1).table.isempty(1, 2));
    EXPECT_THAT(seen.messages, ElementsAre(HasSubstr("#Null!")));

    // The byte order mark must not end up in the first label, and the comma inside quotes must not
    // split the second.
    write_bytes("q.csv",
                "\xEF\xBB\xBF"
                "\"ID\",\"a, b\"\r\nx,1\r\n");
    book.openfromcsv("q.csv");
    EXPECT_THAT(cells_of(book.sheets.page(0).table), ElementsAre(ElementsAre("ID", "a, b"), ElementsAre("x", "1")));

    write_bytes("junk.xlsx", "no workbook");
    EXPECT_THROW(book.openfromexcel("junk.xlsx"), FileError);
    EXPECT_EQ(book.sheets.count(), 1);  // kept
    book.filename = "q.csv";
    EXPECT_THROW(book.open("junk.xlsx"), FileError);
    EXPECT_EQ(book.filename, "q.csv");  // and so is the file that Save writes
    EXPECT_EQ(file_kind("net"), filetype::ft_kovalt5);
    EXPECT_EQ(file_kind("a.b/net.KOV"), filetype::ft_kovalt7);
    EXPECT_EQ(file_kind("net.txt"), filetype::ft_unknown);
}

TEST_F(SpreadsheetBookTest, AWorkbookOfSheetsBecomesOneDatasetLabelledBySheet) {
    Workbook file;
    for (const char* name : {"Friends", "Advice", "Trust"}) {
        Worksheet& sheet = file.sheets.emplace_back(name);
        sheet.set_text(0, 1, "Ann");
        sheet.set_text(0, 2, "Bob");
        sheet.set_text(1, 0, "Ann");
        sheet.set_text(2, 0, "Bob");
        sheet.set_number(1, 2, 1);
        sheet.set_text(2, 1, "x");
    }
    // An empty sheet adds no matrix, so the dataset has two matrices rather than three.
    file.sheets[2] = Worksheet("Empty");
    const tsmat3 labelled = read_adjacency_workbook(file, true, true);
    EXPECT_EQ(labelled.nm(), 2);
    EXPECT_THAT(texts_of(labelled.mdvn), ElementsAre("Friends", "Advice"));
    EXPECT_THAT(texts_of(labelled.rdvn), ElementsAre("Ann", "Bob"));
    // The indices are matrix, row, column: Ann's tie to Bob on the Advice sheet.
    EXPECT_EQ(labelled(2, 1, 2), 1);
    EXPECT_EQ(labelled(2, 1, 1), 0);  // an empty cell
    EXPECT_EQ(labelled(2, 2, 1), float(missing));

    // Without labels the names are cells like any others, so the matrix is 3 x 3: the blank corner
    // becomes 0 and "Ann", being no number, missing.
    const tsmat3 bare = read_adjacency_workbook(file, false, false);
    EXPECT_EQ(bare.nr(), 3);
    EXPECT_EQ(bare(1, 1, 1), 0);
    EXPECT_EQ(bare(1, 1, 2), float(missing));
    EXPECT_EQ(bare.rdvn.n() + bare.cdvn.n(), 0);
}

}  // namespace
}  // namespace kovalt::test

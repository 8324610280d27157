/*
 * Plays scripts in the spreadsheet editor's window and checks the messages it shows, the values a
 * script gets and the files it leaves. Here `cell grid` counts from 1, row first, with labels in
 * row 1 and column 1, so 2 2 is the first data cell; pNumRows and pNumCols count data rows and
 * columns only. The text of `get grid` has tabs between cells and "|" between rows. The sheets,
 * and the file that Save writes, carry over from one script of a test to the next.
 */
#include <QApplication>
#include <QProgressBar>

#include <fmt/format.h>

#include "driver/command_test.h"
#include "editors/kept_cases.h"
#include "platform/paths.h"
#include "storage/dataset_names.h"
#include "support/biff_encryption.h"
#include "support/datasets.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Spreadsheet : public CommandTest {
protected:
    // Giving the command again does not start afresh: a later script finds the sheets of the one
    // before and can save them without opening anything.
    Transcript edit(const std::string& script) { return play("command edit1Click\n" + script); }
};

TEST_F(Spreadsheet, OpensADatasetAsSheetsAndSavesEditsKeepingOtherCellsExact) {
    // The second matrix has an empty label, so its tab is called by its number. That is why the
    // script selects "2", and why the saved label is "2".
    write_stack("trio", {{{0.1, 2}, {NA, 4}}, {{5, 6}, {7, 8}}}, {.rows = {"Ann", "Bob"}, .matrices = {"Work", ""}});
    const Transcript t = edit(R"(
        choose trio.##h
        click Open1
        get pNumRows
        get PageControl1
        get grid
        set PageControl1 = 2
        cell grid 2 3 = 9
        click Save1)");
    EXPECT_THAT(t.values, ElementsAre("2", "Work", "ID\tAnn\tBob|Ann\t0.1\t2|Bob\t\t4"));
    const tsmat work = read_dataset("trio", 1), play = read_dataset("trio", 2);
    // The edit was on the other sheet; this cell must still be the very single that was stored,
    // not a number near it.
    EXPECT_EQ(work(1, 1), 0.1F);
    EXPECT_TRUE(has_cells(work, {{0.1, 2}, {NA, 4}}));
    EXPECT_TRUE(has_cells(play, {{5, 9}, {7, 8}}));
    EXPECT_THAT(texts_of(work.mdvn), ElementsAre("Work", "2"));
    EXPECT_THAT(texts_of(work.cdvn), ElementsAre("Ann", "Bob"));
}

TEST_F(Spreadsheet, ProgressBarIsEmptyAndNotBusyOnceADatasetIsOpen) {
    write_stack("pair", {{{1}}, {{2}}});
    edit("choose pair.##h\nclick Open1");
    const QProgressBar* bar = nullptr;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle().startsWith("KOVALT Spreadsheet")) bar = window->findChild<QProgressBar*>();
    }
    ASSERT_NE(bar, nullptr);
    // Qt shows a bar whose minimum and maximum are both 0 as busy, so a range left that way would
    // go on moving after the open.
    EXPECT_LT(bar->minimum(), bar->maximum());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(Spreadsheet, MirrorsTypingAndRefusesACutoffThatIsNoNumber) {
    // With Symmetric on, 0.5 typed at 3 2 also goes to 2 3, and the row label Ann also becomes the
    // column label. The empty cutoff is refused with the dialog still open, so the script can type
    // 0 and go on; both halves of the pair are above it and become 1, while blank cells stay
    // blank.
    const Transcript t = edit(R"(
        set pNumRows = 2
        set pNumCols = 2
        set Symmetric = on
        cell grid 3 2 = 0.5
        cell grid 2 1 = Ann
        click Dichotomize1
        set pCutoff =
        ok
        set pCutoff = 0
        ok
        get grid)");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid floating point value: "));
    EXPECT_THAT(t.values, ElementsAre("\tAnn\t|Ann\t\t1|\t1\t"));
}

TEST_F(Spreadsheet, SymmetrizesThroughItsDialogAndTheGridOptionsTakeEffect) {
    // The pair is 9 and 10, and the minimum puts 9 in both cells.
    const Transcript t = edit(R"(
        set pNumRows = 2
        set pNumCols = 2
        cell grid 2 3 = 9
        cell grid 3 2 = 10
        click Symmetrize1
        set Method = Minimum (Intersection)
        ok
        get grid
        click Gridproperties1
        ok)");
    EXPECT_THAT(t.values, ElementsAre("\t\t|\t\t9|\t9\t"));
    // Nothing checked the first time: every option goes, editing with them.
    EXPECT_THAT(obstacle("cell grid 2 2 = 1"), HasSubstr("read-only"));
}

TEST_F(Spreadsheet, WritesWorkbooksInTheNewerFormAndKeepsItsSheetsOnAnUnknownOpen) {
    // The name net.xls is changed to net.xlsx on saving, and a message tells so. The 30 rows got
    // after notes.txt is refused are those of the sheet from New; net.xlsx then opens with just
    // the two rows and two columns it uses.
    const Transcript t = edit(R"(
        cell grid 2 2 = 3
        cell grid 2 1 = x
        choose net.xls
        click SaveAs1
        choose notes.txt
        click Open1
        get pNumRows
        choose net.xlsx
        click Open1
        get grid
        click Save1)");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("as net.xlsx"), HasSubstr("notes.txt cannot be opened")));
    EXPECT_THAT(t.values, ElementsAre("30", "\t|x\t3"));
    EXPECT_EQ(Workbook::read("net.xlsx").sheets.front().number(1, 1), 3);
    // The kind is still that of New, so Save writes a dataset beside the workbook.
    EXPECT_TRUE(has_cells(read_dataset("net"), {{3}}));
}

/// A labelled 5 x 5 dataset "net" and its files' bytes.
std::pair<std::string, std::string> labelled_net() {
    Rows cells(5, std::vector<double>(5, 0));
    // A ring: each row has one tie, to the next column, and its value is the row's number. Row 2
    // has 2 in column 3, and row 5 has 5 in column 1.
    for (int i = 0; i < 5; ++i) cells[i][(i + 1) % 5] = i + 1;
    write_dataset("net", cells, {.rows = {"a", "b", "c", "d", "e"}});
    return {read_bytes("net.##h"), read_bytes("net.##d")};
}

TEST_F(Spreadsheet, AnOpenThatFailsLeavesTheSheetsAndTheFileAsTheyWere) {
    const auto net = labelled_net();
    // net.xls and net.xlsx begin as a compound document and a zip archive do, so their damage lies
    // beyond the first bytes.
    write_bytes("net.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "damaged");
    write_bytes("net.xlsx", "PK\3\4 damaged");
    write_bytes("net.kov", "damaged");
    // After New, a Save of an open that failed asks for a name, which is not given here.
    const Transcript fresh = edit(R"(
        cell grid 2 2 = 7
        choose net.xls
        click Open1
        click Save1
        choose net.xlsx
        click Open1
        choose gone.csv
        click Open1
        click Save1
        get grid)");
    // One message for each failed open and none for the two clicks on Save.
    EXPECT_THAT(fresh.messages, ElementsAre(HasSubstr("net.xls"), HasSubstr("net.xlsx"), HasSubstr("gone.csv")));
    EXPECT_THAT(fresh.values, ElementsAre(HasSubstr("|\t7\t")));  // the sheet of New, as typed
    // The damaged files share the name net with this dataset. Had a failed open become the
    // editor's file, Save would have written the sheet of New over it.
    EXPECT_EQ(std::pair(read_bytes("net.##h"), read_bytes("net.##d")), net);

    // After a dataset opened, Save still writes that dataset, with its labels, over the same number of cells.
    const Transcript opened = edit(R"(
        choose net.##h
        click Open1
        cell grid 2 3 = 9
        choose net.xls
        click Open1
        choose net.kov
        click Open1
        get pNumRows
        click Save1)");
    EXPECT_THAT(opened.messages, ElementsAre(HasSubstr("net.xls"), HasSubstr("net.kov")));
    EXPECT_THAT(opened.values, ElementsAre("5"));
    const tsmat saved = read_dataset("net");
    EXPECT_EQ(saved.nr(), 5);
    // Cell 1 2 held 1 before the edit, which was made ahead of the failed opens and must outlive
    // them. The 2 below is one of the ties nobody touched.
    EXPECT_EQ(saved(1, 2), 9);
    EXPECT_EQ(saved(2, 3), 2);
    EXPECT_THAT(texts_of(saved.rdvn), ElementsAre("a", "b", "c", "d", "e"));
}

TEST_F(Spreadsheet, AWorkbookCutShortOrWithoutASheetLeavesTheSheetsAsTheyWere) {
    write_compound_document("whole.xls", biff_stream(two_waves()));
    for (const RefusedWorkbook& refused : write_cut_workbooks()) {
        SCOPED_TRACE(refused.file);
        // The second sheet is selected before the open that is refused, so the active tab is
        // checked along with the cells of both sheets.
        const Transcript t = edit("choose whole.xls\nclick Open1\nset PageControl1 = wave2\nchoose " + refused.file +
                                  "\nclick Open1\nget PageControl1\nget grid\nset PageControl1 = ties\nget grid");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(refused.told)));
        EXPECT_THAT(t.values, ElementsAre("wave2", "\tAnn\tBob|Ann\t5\t6|Bob\t7\t8", "\tAnn\tBob|Ann\t1\t2|Bob\t3\t4"));
    }
}

TEST_F(Spreadsheet, ASaveUnderAnotherNameThanChosenAsksBeforeReplacingAFile) {
    constexpr const char* replace_workbook = "X.xlsx already exists. Do you want to replace it?";
    constexpr const char* replace_dataset = "X.##h already exists. Do you want to replace it?";
    Workbook mine;
    mine.sheets.emplace_back("Mine").set_number(1, 1, 42);  // B2
    mine.write("X.xlsx");
    const std::string workbook = read_bytes("X.xlsx");
    write_dataset("X", {{1, 2}, {3, 4}});
    const std::string dataset = read_bytes("X.##h");

    // Save As X.xls writes X.xlsx, which the save picker could not ask about.
    const Transcript no = edit("choose X.##h\nclick Open1\nchoose X.xls\nanswer No\nclick SaveAs1");
    EXPECT_THAT(no.messages, ElementsAre(replace_workbook));
    EXPECT_EQ(read_bytes("X.xlsx"), workbook);
    // No dataset is opened here: the sheets of X.##h are still in the editor from the script
    // before.
    const Transcript yes = edit("choose X.xls\nanswer Yes\nclick SaveAs1");
    EXPECT_THAT(yes.messages, ElementsAre(replace_workbook, HasSubstr("Data exported successfully.")));
    EXPECT_FALSE(file_exists("X.xls"));
    // The sheet was called "Mine" before; now it carries the tab name of the unlabelled matrix, so
    // the workbook really was replaced.
    EXPECT_EQ(Workbook::read("X.xlsx").sheets.front().name, "1");

    // Save of an opened workbook writes the dataset beside it: asked about once, and then it is the editor's file.
    mine.write("X.xlsx");
    const Transcript kept = edit("choose X.xlsx\nclick Open1\nanswer No\nclick Save1");
    EXPECT_THAT(kept.messages, ElementsAre(replace_dataset));
    EXPECT_EQ(read_bytes("X.##h"), dataset);
    EXPECT_TRUE(has_cells(read_dataset("X"), {{1, 2}, {3, 4}}));
    // Goes on with the workbook's sheets. Two saves give one question, since after the first the
    // dataset is the editor's own, and the second writes the 5 over the 42.
    const Transcript replaced = edit("answer Yes\nclick Save1\ncell grid 2 2 = 5\nclick Save1");
    EXPECT_THAT(replaced.messages, ElementsAre(replace_dataset));
    EXPECT_TRUE(has_cells(read_dataset("X"), {{5}}));
}

TEST_F(Spreadsheet, ASaveAsOfADatasetThatStandsForAOneFileDatasetAsksBeforeReplacingIt) {
    write_dataset("T.kov", {{1, 2}, {3, 4}});
    const std::string theirs = read_bytes("T.kov");
    // T.##h names T.kov while no pair T has its header.
    const Transcript no = edit(R"(
        set pNumRows = 1
        set pNumCols = 1
        cell grid 2 2 = 9
        choose T.##h
        answer No
        click SaveAs1)");
    // The question names T.kov, the file that would be lost, and not T.##h, the name that was
    // chosen.
    EXPECT_THAT(no.messages, ElementsAre("T.kov already exists. Do you want to replace it?"));
    EXPECT_EQ(read_bytes("T.kov"), theirs);
    EXPECT_FALSE(file_exists("T.##h"));
    // Once replaced, it is the editor's own.
    const Transcript yes = play("choose T.##h\nanswer Yes\nclick SaveAs1\ncell grid 2 2 = 8\nclick Save1");
    EXPECT_THAT(yes.messages, ElementsAre("T.kov already exists. Do you want to replace it?"));
    EXPECT_TRUE(has_cells(read_dataset("T.kov"), {{8}}));
    EXPECT_FALSE(file_exists("T.##h"));
}

TEST_F(Spreadsheet, ReadsAWorksheetFromA1WhereverItsUsedRangeStarts) {
    Workbook book;
    Worksheet& sheet = book.sheets.emplace_back("Late");
    sheet.set_number(2, 3, 1);  // D3
    sheet.set_number(4, 5, 2);  // F5, the last row and column
    book.write("late.xlsx");
    const Transcript t = edit("choose late.xlsx\nclick Open1\nget pNumRows\nget pNumCols\nget PageControl1");
    // Row 1 and column A are for labels although both are empty, so a range that ends at F5 gives
    // 4 data rows and 5 data columns.
    EXPECT_THAT(t.values, ElementsAre("4", "5", "Late"));

    // The older import reads it so too: with labels in row 1 and column A, a 4 x 5 matrix whose last cell is F5.
    const Transcript imported = play("command Excel1Click\nset InputFn = late.xlsx\nset OutputFn = late\nok");
    const tsmat m = read_dataset("late");
    ASSERT_EQ(m.nr(), 4);
    ASSERT_EQ(m.nc(), 5);
    // D3 lies in the third row and fourth column; less the labels, that is 2 3.
    EXPECT_EQ(m(2, 3), 1);
    EXPECT_EQ(m(4, 5), 2);
    EXPECT_EQ(m(1, 1), 0);  // an empty cell
    EXPECT_THAT(texts_of(m.mdvn), ElementsAre("Late"));
    EXPECT_THAT(imported.logs, testing::SizeIs(1));

    // A name without an extension is looked for as an .xls file. The refusal leaves the dialog
    // open, so the script has to cancel it.
    const Transcript missing = play("command Excel1Click\nset InputFn = none\nok\ncancel");
    EXPECT_THAT(missing.messages, ElementsAre(HasSubstr("none.xls does not exist.")));
}

TEST_F(Spreadsheet, InsertsAndDeletesInEverySheetAndDoesNothingWithoutOne) {
    // Two selected rows mean two new ones, placed above them, and 3 data rows become 5 on both
    // sheets. Deleting rows 1 and 2 then takes the label row and one new row, so the other new row
    // moves up into the place of the labels, with r2 two rows below it. After Close2 no sheet is
    // left for the last two commands.
    const Transcript t = edit(R"(
        set pNumRows = 3
        set pNumCols = 1
        cell grid 3 1 = r2
        click Copysheet1
        select grid rows 2 3
        click Insertrow1
        get pNumRows
        set PageControl1 = Matrix 1
        get pNumRows
        select grid rows 1 2
        click Deleteselectedrows1
        get grid
        click Close2
        click Symmetrize1
        click Blanksw0s1)");
    EXPECT_THAT(t.values, ElementsAre("5", "5", "\t|\t|r2\t|\t"));
}

TEST_F(Spreadsheet, RefusesACountThatNoSheetHoldsAndKeepsTheSheet) {
    std::string script = "set pNumRows = 1\nset pNumCols = 2\ncell grid 2 2 = 7\n";
    // 2147483647 is the largest 32-bit int. Adding the label row and index 0 to either of the two
    // counts just below and at that limit would overflow, so a count has to be refused before any
    // size is worked out from it.
    for (const char* count : {"2147483645", "2147483646", "2147483647", "10000000"}) {
        script += fmt::format("set pNumRows = {0}\nget pNumRows\nset pNumCols = {0}\nget pNumCols\n", count);
    }
    const Transcript t = edit(script + "get grid");
    EXPECT_THAT(t.messages, testing::Each(HasSubstr("A sheet holds at most 10000000 ")));
    // Four counts, each tried for rows and for columns. After every refusal the box shows the old
    // count again, hence the repeated 1 and 2 below.
    EXPECT_EQ(t.messages.size(), 8U);
    EXPECT_THAT(t.values, ElementsAre("1", "2", "1", "2", "1", "2", "1", "2", "\t\t|\t7\t"));
}

TEST_F(Spreadsheet, OpensAQuotedCellWithALineBreakAsOneLabel) {
    // As a spreadsheet program writes a label of two lines, with a quoted comma and doubled quotes beside it.
    write_bytes("q.csv", "ID,x\r\n\"c\r\nd\",1\r\n\"e, \"\"f\"\"\",2\r\n\"g\n\nh\"\r\n");
    const Transcript t = edit("choose q.csv\nclick Open1\nget grid\nget pNumRows\nget pNumCols");
    // The CR LF inside quotes is read as a single line feed, and a doubled quote as one. The last
    // record has only its label, so its data cell is blank.
    EXPECT_THAT(t.values, ElementsAre("ID\tx|c\nd\t1|e, \"f\"\t2|g\n\nh\t", "3", "1"));
}

TEST_F(Spreadsheet, ASaveOverADatasetKeepsItsTitleAndTheCellsNobodyTouchedInTheirType) {
    for (const KeptCase& c : kept_cases()) {
        // Cases share data types and typed texts, so it takes both to tell which one failed.
        SCOPED_TRACE(std::string(c.typed) + " over type " + std::to_string(int(c.dt)));
        write_kept_case("kept", c);
        // Grid cell 3 3 is the last of the 2 x 2 data cells. An empty typed text leaves nothing
        // after the equals sign, which blanks the cell.
        const Transcript t =
            edit(fmt::format("choose kept.##h\nclick Open1\ncell grid 3 3 = {}\nclick Save1\nget grid", c.typed));
        EXPECT_THAT(t.messages, testing::IsEmpty());
        expect_kept("kept", c);
        // Shown with every digit too.
        if (c.dt == datatype::integerdt) {
            // A single would turn 84621094 into 84621096, as singles of that size lie 8 apart, so
            // these digits show that the sheet did not pass the value through one.
            EXPECT_THAT(t.values, ElementsAre(testing::StartsWith("ID\t1\t2|1\t84621094\t-7|")));
        }
    }
}

}  // namespace
}  // namespace kovalt::test

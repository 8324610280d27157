/*
 * Checks how data passes between datasets, the editor's worksheets and workbook files, first by
 * calling the sheet functions directly and then by playing scripts against the editor. In a script
 * the file choice or answer stands before the click that needs it, and the get lines fill the
 * transcript's values in order. Positions in a worksheet table are column first and count from 1,
 * with the headings in row 1 and column 1, while cells of a Workbook are row first and count from
 * 0. Files written by one step are what the next step opens, so the order of steps within a test
 * matters.
 */
#include "driver/command_test.h"
#include "editors/workbook_editor/workbook_sheets.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_names.h"
#include "support/biff_encryption.h"
#include "support/datasets.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class WorkbookSheets : public Sandbox {};

TEST_F(WorkbookSheets, ADatasetGoesToWorksheetsAndComesBackWhole) {
    write_stack("trio", {{{1, NA}, {3, 4}}, {{5, 6}, {7, 8}}, {{0.1, 0}, {0, 0}}},
                {.rows = {"Ann", "Bob"}, .columns = {"x", "y"}, .matrices = {"Work", "Play", "Rest"}});
    SheetStack sheets(worksheet_layout);
    open_dataset_sheets(sheets, "trio");
    ASSERT_EQ(sheets.count(), 3);
    EXPECT_EQ(sheets.page(1).caption, "Play");
    const tstringdb& work = sheets.page(0).table;
    // The column comes first: (2, 1) is the heading x above the first data column, and (1, 3) is
    // the label Bob in the third row. The corner where both headings meet stays blank.
    EXPECT_EQ(work.getvalue(1, 1), "");
    EXPECT_EQ(work.getvalue(2, 1), "x");
    EXPECT_EQ(work.getvalue(1, 3), "Bob");
    // The missing cell, Ann's y in Work, is an empty cell in the worksheet. That is what lets the
    // save below tell it from a 0.
    EXPECT_TRUE(work.isempty(3, 2));

    save_sheets_as_dataset(sheets, "copy");
    EXPECT_EQ(read_stack("copy"), read_stack("trio"));
    const tsmat copy = read_dataset("copy", 3);
    // The cell holds the nearest float to 0.1, so the expected value has to be a float too; the
    // double 0.1 is a different number.
    EXPECT_EQ(copy(1, 1), 0.1F);
    EXPECT_THAT(texts_of(copy.mdvn), ElementsAre("Work", "Play", "Rest"));
    EXPECT_THAT(texts_of(copy.cdvn), ElementsAre("x", "y"));

    // A word in a data cell is missing, a number typed is its number however written; a worksheet alone is a dataset
    // of one matrix named after it.
    sheets.page(1).table.setvalue(2, 2, "many");
    sheets.page(1).table.setvalue(3, 2, "1.50");
    save_sheet_as_dataset(sheets.page(1), "one");
    const tsmat one = read_dataset("one");
    // Play held 5 and 6 over 7 and 8. The word took the place of the 5 at column 2, row 2, and the
    // text 1.50 that of the 6 at column 3, row 2; the second data row is untouched.
    EXPECT_TRUE(has_cells(one, {{NA, 1.5}, {7, 8}}));
    EXPECT_THAT(texts_of(one.mdvn), ElementsAre("Play"));

    // Worksheets of different sizes cannot share one header.
    sheets.page(2).table.setcolcount(5);
    // Column 1 holds the row labels, so a value in column 4 gives Rest a third data column where
    // Work and Play have two.
    sheets.page(2).table.setvalue(4, 2, "9");
    EXPECT_THAT([&] { save_sheets_as_dataset(sheets, "mixed"); },
                testing::ThrowsMessage<Error>(HasSubstr("Matrices are not the same size")));
    // The sizes have to be compared before anything is written, or the refusal would leave a
    // header behind without its data.
    EXPECT_FALSE(HeaderFileExists("mixed"));
}

TEST_F(WorkbookSheets, AWorkbookFileHoldsTheWorksheetsFromA1) {
    SheetStack sheets(worksheet_layout);
    new_workbook(sheets);
    sheets.page(0).table.setvalue(2, 1, "Ann");
    sheets.page(0).table.setsingle(2, 2, 0.1F);
    sheets.add("Two", 3, 3).table.setvalue(1, 1, "corner");
    // The returned name is the one really written, which differs from the name asked for; opening
    // the file again needs the returned one.
    EXPECT_EQ(save_workbook_sheets(sheets, "book.xls"), "book.xlsx");
    SheetStack back(worksheet_layout);
    open_workbook_sheets(back, "book.xlsx");
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.page(0).caption, "Sheet1");
    EXPECT_EQ(back.page(0).table.getvalue(2, 1), "Ann");
    // Widened to a double, 0.1F is 0.100000001490116. The text 0.1 shows that the trip through the
    // file does not bring out those extra digits.
    EXPECT_EQ(back.page(0).table.getvalue(2, 2), "0.1");
    EXPECT_EQ(back.page(1).table.getvalue(1, 1), "corner");
}

class ExcelMatrixEditor : public CommandTest {};

TEST_F(ExcelMatrixEditor, OpensADatasetAndSavesTheTypedWorksheets) {
    write_dataset("pair", {{1, 2}, {3, 4}}, {.rows = {"a", "b"}});
    const Transcript t = play(R"(
        command ExcelMatrixEditor1Click
        choose pair.##h
        click OpenKOVALTdataset2
        cell grid 3 3 = word
        choose out
        click SaveButton
        get grid)");
    // The grid comes back as one text, with bars between rows and tabs between cells. Only row
    // labels were given to this square dataset, yet a and b head the columns as well.
    EXPECT_THAT(t.values, ElementsAre("\ta\tb|a\t1\t2|b\t3\tword"));
    EXPECT_TRUE(has_cells(read_dataset("out"), {{1, 2}, {3, NA}}));
    EXPECT_THAT(texts_of(read_dataset("out").mdvn), ElementsAre("1"));  // the number of a matrix without a label
}

TEST_F(ExcelMatrixEditor, AWorkbookCutShortOrWithoutASheetLeavesTheSheetsAsTheyWere) {
    write_compound_document("whole.xls", biff_stream(two_waves()));
    for (const RefusedWorkbook& refused : write_cut_workbooks()) {
        SCOPED_TRACE(refused.file);
        // Selecting wave2 first makes the check stronger: a failed open that reset the selection,
        // or cleared the grid before reading the file, would show in the two values read
        // afterwards.
        const Transcript t =
            play("command ExcelMatrixEditor1Click\nchoose whole.xls\nclick Open1\nset Sheets = wave2\nchoose " +
                 refused.file + "\nclick Open1\nget Sheets\nget grid");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(refused.told)));
        EXPECT_THAT(t.values, ElementsAre("wave2", "\tAnn\tBob|Ann\t5\t6|Bob\t7\t8"));
    }
}

TEST_F(ExcelMatrixEditor, AWorkbookWrittenInTheNewerFormReplacesOneOnlyWhenTheUserSaysSo) {
    Workbook mine;
    mine.sheets.emplace_back("Mine").set_number(0, 0, 42);
    mine.write("X.xlsx");
    const std::string workbook = read_bytes("X.xlsx");
    write_bytes("broken.##h", "damaged");
    const auto save_answering = [this](const char* answer) {
        // The file chosen is X.xls but the one written is X.xlsx, so the editor has to ask about
        // X.xlsx itself. The refused open of broken.##h comes first and adds its own message to
        // both transcripts.
        return play(fmt::format(R"(
            command ExcelMatrixEditor1Click
            choose broken.##h
            click OpenKOVALTdataset2
            cell grid 2 2 = 7
            choose X.xls
            answer {}
            click SaveAs1)",
                                answer));
    };
    const Transcript no = save_answering("No");
    EXPECT_THAT(no.messages, ElementsAre(HasSubstr("broken"), "X.xlsx already exists. Do you want to replace it?"));
    EXPECT_EQ(read_bytes("X.xlsx"), workbook);
    const Transcript yes = save_answering("Yes");
    EXPECT_THAT(yes.messages, ElementsAre(HasSubstr("broken"), HasSubstr("X.xlsx already exists."),
                                          "The workbook was written in the newer form, as X.xlsx."));
    const Workbook written = Workbook::read("X.xlsx");
    EXPECT_EQ(written.sheets.front().name, "Sheet1");  // the failed open left the new workbook
    // Cell 2 2 of the grid, counted from 1, is cell (1, 1) here, counted from 0. The 42 of the
    // earlier workbook is gone with its sheet Mine.
    EXPECT_EQ(written.sheets.front().number(1, 1), 7);
    EXPECT_FALSE(file_exists("X.xls"));
}

TEST_F(ExcelMatrixEditor, ADatasetSavedUnderAnotherKindOfNameReplacesOneOnlyWhenTheUserSaysSo) {
    write_dataset("X", {{1, 2}, {3, 4}}, {.rows = {"a", "b"}});
    const std::string header = read_bytes("X.##h"), data = read_bytes("X.##d");
    // The picker asked about the name chosen, not about the dataset X that both saves write.
    for (const char* save : {"OpenKOVALTdataset1", "SaveactivesheetasKOVALTdataset1"}) {
        SCOPED_TRACE(save);
        const Transcript no =
            play(fmt::format("command ExcelMatrixEditor1Click\nchoose X.xlsx\nanswer No\nclick {}", save));
        EXPECT_THAT(no.messages, ElementsAre("X.##h already exists. Do you want to replace it?"));
        // Header and data are compared byte by byte, since a save that went wrong after the answer
        // No could have touched either one.
        EXPECT_EQ(std::pair(read_bytes("X.##h"), read_bytes("X.##d")), std::pair(header, data));
    }
    // A data file chosen is the dataset's own: the picker asked about it.
    const Transcript own = play(R"(
        cell grid 2 2 = 9
        choose X.##d
        click SaveactivesheetasKOVALTdataset1)");
    EXPECT_THAT(own.messages, ElementsAre());
    // The one typed cell makes a dataset of 1 by 1, which replaces the 2 by 2 one entirely rather
    // than being merged into it.
    EXPECT_TRUE(has_cells(read_dataset("X"), {{9}}));
}

TEST_F(ExcelMatrixEditor, AStrayCellFarOutIsRefusedAtOnceAndALargeSheetStopsOnStop) {
    // Two small cells, and a third alone in the last column, the last row or the last cell of a sheet.
    const auto stray = [](const char* file, int row, int column) {
        Workbook book;
        Worksheet& sheet = book.sheets.emplace_back("far");
        sheet.set_number(0, 1, 1), sheet.set_number(1, 0, 2), sheet.set_number(row, column, 3);
        book.write(file);
    };
    // The corner cell would need a grid of 1048576 by 16384, some 17 thousand million cells. The
    // other two need only 2 columns or 2 rows beside their long side, and they open.
    stray("corner.xlsx", most_sheet_rows - 1, most_sheet_columns - 1);
    stray("column.xlsx", most_sheet_rows - 1, 1);
    stray("row.xlsx", 1, most_sheet_columns - 1);
    Workbook large;
    Worksheet& cells = large.sheets.emplace_back("many");
    for (int r = 0; r < 300; ++r) {
        for (int c = 0; c < 300; ++c) cells.set_number(r, c, r + c);
    }
    large.write("large.xlsx");

    const Transcript t = play(R"(
        command ExcelMatrixEditor1Click
        choose column.xlsx
        click Open1
        get Sheets
        choose corner.xlsx
        click Open1
        get Sheets
        choose row.xlsx
        click Open1
        get Sheets
        stop
        choose large.xlsx
        click Open1
        get Sheets)");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: A dataset of 1048576 by 16384 by 1 cells is too large to import."));
    EXPECT_THAT(t.memos, Contains(HasSubstr("Stopped")));
    // The last value is still the sheet of row.xlsx: the stopped load of large.xlsx, whose sheet
    // is called many, did not replace it.
    EXPECT_THAT(t.values, ElementsAre("far", "far", "far", "far"));
}

}  // namespace
}  // namespace kovalt::test

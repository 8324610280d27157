#include <cfloat>
#include <cmath>
#include <filesystem>

#include "base/strings.h"
#include "driver/command_test.h"
#include "support/biff.h"
#include "support/biff_encryption.h"
#include "support/datasets.h"
#include "support/workbook_files.h"
#include "support/xlsx.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

/// Cells as they are stored: an infinity or the largest single is not read as the missing value that it counts as.
std::vector<float> stored_row(const tsmat& m, int i) {
    std::vector<float> row;
    for (int j = 1; j <= m.nc(); ++j) row.push_back(m(i, j));
    return row;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

/// A workbook through both Excel imports with the same label lines: Import Matrices of one sheet into the dataset
/// "newer", and the older import of the whole workbook into "older".
class ExcelImports : public CommandTest {
protected:
    struct Both {
        Transcript newer, older;
    };

    Both import(const std::string& file, const std::string& sheet, bool labels) {
        const std::string on = labels ? "on" : "off";
        return {play("command Matrices1Click\nset InputFn = " + file + "\nset pRlab = " + on + "\nset pClab = " + on +
                     "\nset WhichSheets = " + sheet + "\nset OutputFn = newer\nok"),
                play("command Excel1Click\nset InputFn = " + file + "\nset OutputFn = older\nset pRlab = " + on +
                     "\nset pClab = " + on + "\nok")};
    }
};

TEST_F(ExcelImports, EntitiesInTextsAndSheetNamesReadAsTheirCharacters) {
    // As one spreadsheet program writes an apostrophe: as an entity in the shared texts and in the sheet's name.
    write_xlsx("entities.xlsx",
               R"(<worksheet><sheetData><row r="1"><c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
               R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2"><v>1</v></c><c r="C2"><v>2</v></c></row>)"
               R"(<row r="3"><c r="A3" t="inlineStr"><is><t>&#39;q&#x27; &quot;r&quot;</t></is></c>)"
               R"(<c r="B3"><v>3</v></c><c r="C3"><v>4</v></c></row></sheetData></worksheet>)",
               R"(<sst><si><t>O&apos;Neil</t></si><si><r><t>Ann &amp; &lt;Bo&gt;</t></r></si></sst>)", {},
               "Bob&apos;s ties");
    const Both t = import("entities.xlsx", "Bob's ties", true);
    for (const Transcript* run : {&t.newer, &t.older}) {
        EXPECT_THAT(run->messages, ElementsAre());
        EXPECT_THAT(run->log(), Not(HasSubstr("WARNING")));
    }
    for (const char* name : {"newer", "older"}) {
        const tsmat m = read_dataset(name);
        EXPECT_EQ(texts_of(m.cdvn), (Texts{"O'Neil", "Ann & <Bo>"})) << name;
        EXPECT_EQ(texts_of(m.rdvn), (Texts{"O'Neil", "'q' \"r\""})) << name;
        EXPECT_EQ(texts_of(m.mdvn), Texts{"Bob's ties"}) << name;
        EXPECT_TRUE(has_cells(m, {{1, 2}, {3, 4}})) << name;
    }
}

TEST_F(ExcelImports, NumbersThatNoSingleHoldsAndEmptyNumbersAreMissingInBoth) {
    constexpr float na = float(missing);
    // A1 to C1 empty values, as one script writes a NaN or an infinity; then what rounds to the largest single, its
    // negative, halfway to the next power of two, numbers beyond singles, one that becomes 0, no cell, and 7.
    write_xlsx("script.xlsx",
               R"(<worksheet><sheetData><row r="1"><c r="A1" t="n"><v></v></c><c r="B1"><v/></c>)"
               R"(<c r="C1" t="n"><v> </v></c><c r="D1"><v>3.4028235677973362E38</v></c>)"
               R"(<c r="E1"><v>-3.4028234663852886E38</v></c><c r="F1"><v>3.4028235677973366E38</v></c>)"
               R"(<c r="G1"><v>3.5E38</v></c><c r="H1"><v>-1E300</v></c><c r="I1"><v>1E-50</v></c>)"
               R"(<c r="K1"><v>7</v></c></row></sheetData></worksheet>)",
               "<sst/>");
    // What another writes of infinities and a NaN, beside the largest single and a number beyond it.
    Biff cells;
    const double xs[] = {HUGE_VAL, -HUGE_VAL, std::nan(""), FLT_MAX, 1e300};
    for (int j = 0; j < 5; ++j) cells.number_cell(0, j, xs[j]);
    cells.number_cell(0, 6, 7);
    write_compound_document("script.xls", biff_stream({{"s", cells.bytes(), 1, 7}}));

    const struct {
        std::string file;
        std::vector<float> newer, older;
    } cases[] = {
        {"script.xlsx",
         {na, na, na, FLT_MAX, -FLT_MAX, na, na, na, 0, na, 7},
         {na, na, na, FLT_MAX, -FLT_MAX, na, na, na, 0, 0, 7}},
        {"script.xls", {na, na, na, FLT_MAX, na, na, 7}, {na, na, na, FLT_MAX, na, 0, 7}},
    };
    for (const auto& c : cases) {
        const Both t = import(c.file, "s", false);
        EXPECT_THAT(t.newer.messages, ElementsAre()) << c.file;
        EXPECT_THAT(t.older.messages, ElementsAre()) << c.file;
        EXPECT_THAT(stored_row(read_dataset("newer"), 1), ElementsAreArray(c.newer)) << c.file;
        EXPECT_THAT(stored_row(read_dataset("older"), 1), ElementsAreArray(c.older)) << c.file;
    }
}

TEST_F(ExcelImports, LabelsLongerThanADatasetKeepsAreListedOnceForEachDataset) {
    // Two sheets alike: B1 a long text, C1 "b", A2 "r", B2 1, C2 2.
    Workbook book;
    for (const char* name : {"one", "two"}) {
        Worksheet& sheet = book.sheets.emplace_back(name);
        sheet.set_text(0, 1, std::string(20000, 'a')), sheet.set_text(0, 2, "b"), sheet.set_text(1, 0, "r");
        sheet.set_number(1, 1, 1), sheet.set_number(1, 2, 2);
    }
    book.write("long.xlsx");
    const std::string cut = "Column label " + std::string(40, 'a') + "... (20000 characters)";
    const struct {
        std::string script;
        std::size_t mentions;
    } cases[] = {
        {"command Matrices1Click\nset InputFn = long.xlsx\nset WhichSheets = one|two\nok", 1},
        {"command Matrices1Click\nset InputFn = long.xlsx\nset Method = separate files\nset WhichSheets = one|two\nok",
         2},
        {"command Excel1Click\nset InputFn = long.xlsx\nok", 1},
    };
    for (const auto& c : cases) {
        const Transcript t = play(c.script);
        EXPECT_THAT(t.messages, ElementsAre()) << c.script;
        EXPECT_EQ(occurrences(t.log(), "WARNING: The dataset holds labels of at most"), c.mentions) << c.script;
        EXPECT_EQ(occurrences(t.log(), cut), c.mentions) << c.script;
    }
}

TEST_F(ExcelImports, VeryLongLabelsPrintCutToTheirCellsAndTheReportGrowsAsTheyDo) {
    // A sheet of 2 x 2 cells 1..4 under column labels of `length` letters, the first of two bytes each, beside the
    // row labels "rrr..." of `length` letters and "s".
    const auto import_of_labels = [&](int length) {
        Workbook book;
        Worksheet& sheet = book.sheets.emplace_back("s");
        std::string umlauts;
        for (int k = 0; k < length; ++k) umlauts += "Ä";
        sheet.set_text(0, 1, umlauts), sheet.set_text(0, 2, std::string(length, 'b'));
        sheet.set_text(1, 0, std::string(length, 'r')), sheet.set_text(2, 0, "s");
        sheet.set_number(1, 1, 1), sheet.set_number(1, 2, 2), sheet.set_number(2, 1, 3), sheet.set_number(2, 2, 4);
        book.write("long.xlsx");
        return import("long.xlsx", "s", true);
    };
    // Both lengths leave room for the two cells on the page.
    constexpr int length = 1500;
    const Both t = import_of_labels(length);
    const std::string r(length, 'r');
    // Cells of one character and a blank after each, under a margin of 5 for the numbers, a blank, the labels' width
    // and a blank; the labels stack a character a line, on 16 lines at most.
    const std::string newer_margin = blanks(length + 7);
    std::string stacked;
    for (int line = 0; line < 16; ++line) stacked += newer_margin + "Ä b \n";
    EXPECT_THAT(t.newer.log(), HasSubstr(newer_margin + "1 2 \n" + stacked + newer_margin + "- - \n    1 " + r +
                                         " 1 2 \n    2 " + blanks(length - 1) + "s 3 4 \n"));
    // Cells of two with their blank before, under a margin of 3 for the numbers, the labels' width and 2 blanks.
    const std::string older_margin = blanks(length + 5);
    EXPECT_THAT(t.older.log(), HasSubstr(older_margin + " 1 2\n" + older_margin + " Ä b\n" + older_margin +
                                         " - -\n  1 " + r + "  1 2\n  2 " + blanks(length - 1) + "s  3 4\n"));

    // Labels twice as long make a report at most twice as large: each is printed on a bounded count of lines.
    const Both twice = import_of_labels(2 * length);
    EXPECT_LE(twice.newer.log().size(), 2 * t.newer.log().size());
    EXPECT_LE(twice.older.log().size(), 2 * t.older.log().size());
}

TEST_F(ExcelImports, AWorkbookOlderThanThe97VersionIsRefusedByName) {
    Biff cells;
    cells.number_cell(0, 0, 1);
    write_compound_document("old.xls", biff_stream({{"s", cells.bytes(), 1, 1}}), "Book");
    const std::string refused = "old.xls is a workbook older than the 97 version, which cannot be read.";
    EXPECT_THAT(play("command Matrices1Click\nset InputFn = old.xls").messages, ElementsAre(HasSubstr(refused)));
    EXPECT_THAT(play("command Excel1Click\nset InputFn = old.xls\nok").messages, ElementsAre(HasSubstr(refused)));
}

TEST_F(ExcelImports, AWorkbookThatAPasswordProtectsIsRefusedByName) {
    write_password_protected_xls("locked.xls");
    write_password_protected_xlsx("locked.xlsx");
    for (const std::string file : {"locked.xls", "locked.xlsx"}) {
        SCOPED_TRACE(file);
        const std::string refused = file + " is a workbook that a password protects, which Kovalt cannot open.";
        // The newer import reads the list of sheets as the name is typed.
        EXPECT_THAT(play("command Matrices1Click\nset InputFn = " + file).messages, ElementsAre(HasSubstr(refused)));
        const Transcript older = play("command Excel1Click\nset InputFn = " + file + "\nok");
        EXPECT_THAT(older.messages, ElementsAre(HasSubstr(refused)));
        EXPECT_THAT(older.logs, testing::Each(Not(HasSubstr("damaged"))));
    }
}

TEST_F(ExcelImports, AWorkbookCutShortOrWithoutASheetIsToldAndNothingIsSaved) {
    for (const RefusedWorkbook& refused : write_cut_workbooks()) {
        SCOPED_TRACE(refused.file);
        // The newer import lists the sheets of a cut workbook, and reads them at OK.
        const Transcript newer =
            play("command Matrices1Click\nset InputFn = " + refused.file +
                 (refused.lists_sheets ? "\nset WhichSheets = ties|wave2" : "") + "\nset OutputFn = newer\nok");
        EXPECT_THAT(newer.messages, testing::Contains(HasSubstr(refused.told)));
        const Transcript older =
            play("command Excel1Click\nset InputFn = " + refused.file + "\nset OutputFn = older\nok");
        EXPECT_THAT(older.messages, ElementsAre(HasSubstr(refused.told)));
        for (const char* name : {"newer", "older", "newer-ties", "newer-wave2"})
            EXPECT_FALSE(std::filesystem::exists(std::string(name) + ".##h")) << name;
    }
}

TEST_F(ExcelImports, AWorkbookWithItsStructureProtectedImportsAsSaved) {
    // Saved by an office suite from a sheet "Ties" of B1 Ann, C1 Bob, A2 Ann, B2 0, C2 2.5, A3 Bob, B3 -7, C3 0, with
    // the workbook's structure protected.
    std::filesystem::copy_file(kept_workbook("structure-locked.xls"), "ties.xls");
    const Both t = import("ties.xls", "Ties", true);
    for (const Transcript* run : {&t.newer, &t.older}) EXPECT_THAT(run->messages, ElementsAre());
    for (const char* name : {"newer", "older"}) {
        const tsmat m = read_dataset(name);
        EXPECT_EQ(texts_of(m.rdvn), (Texts{"Ann", "Bob"})) << name;
        EXPECT_EQ(texts_of(m.cdvn), (Texts{"Ann", "Bob"})) << name;
        EXPECT_EQ(texts_of(m.mdvn), Texts{"Ties"}) << name;
        EXPECT_TRUE(has_cells(m, {{0, 2.5}, {-7, 0}})) << name;
    }
}

TEST_F(ExcelImports, AChartSheetIsNoSheetOfEitherImport) {
    // Saved by spreadsheet programs (see support/workbooks): worksheets "first" and "second" of the same names with a
    // chart sheet "Chart1" between them in an older workbook, and before them in a newer one.
    for (const std::string file : {"chart-sheet-between.xls", "chart-sheet-first.xlsx"}) {
        SCOPED_TRACE(file);
        std::filesystem::copy_file(kept_workbook(file), file);
        const Both t = import(file, "first", true);
        for (const Transcript* run : {&t.newer, &t.older}) EXPECT_THAT(run->messages, ElementsAre());
        EXPECT_THAT(obstacle("command Matrices1Click\nset InputFn = " + file + "\nset WhichSheets = Chart1"),
                    HasSubstr("Chart1"));
        const Transcript both = play("command Matrices1Click\nset InputFn = " + file +
                                     "\nset WhichSheets = first|second\nset OutputFn = both\nok");
        EXPECT_THAT(both.messages, ElementsAre());
        const struct {
            std::string dataset;
            int matrices;
        } made[] = {{"newer", 1}, {"older", 2}, {"both", 2}};
        for (const auto& [name, matrices] : made) {
            ASSERT_EQ(read_dataset(name).nm(), matrices) << name;
            const tsmat first = read_dataset(name);
            EXPECT_EQ(texts_of(first.rdvn), (Texts{"Ann", "Bob", "Cy"})) << name;
            EXPECT_EQ(texts_of(first.cdvn), (Texts{"Ann", "Bob", "Cy"})) << name;
            EXPECT_TRUE(has_cells(first, {{0, 1, 1}, {1, 0, 0}, {1, 1, 0}})) << name;
            if (matrices == 1) continue;
            EXPECT_EQ(texts_of(first.mdvn), (Texts{"first", "second"})) << name;
            EXPECT_TRUE(has_cells(read_dataset(name, 2), {{0, 2, 0}, {3, 0, 4}, {0, 5, 0}})) << name;
        }
    }
}

TEST_F(ExcelImports, LabelsThatFormulasGiveAndBooleanLabelsReadAsShown) {
    // Saved by spreadsheet programs (see support/workbooks): labels from formulas filled down column A and right along
    // row 1 around a 4 x 4 matrix, then an empty column and TRUE and FALSE from formulas, in Import Matrices, the older
    // import and the Excel matrix editor.
    for (const std::string file : {"formulas-gnumeric.xls", "formulas-calc.xlsx"}) {
        SCOPED_TRACE(file);
        std::filesystem::copy_file(kept_workbook(file), file);
        const Both t = import(file, "nodes", true);
        // The Excel matrix editor reads the sheet as Import Matrices does.
        const Transcript editor =
            play("command ExcelMatrixEditor1Click\nchoose " + file +
                 "\nclick Open1\nset Sheets = nodes\nchoose edited\nclick SaveactivesheetasKOVALTdataset1");
        for (const Transcript* run : {&t.newer, &t.older, &editor}) EXPECT_THAT(run->messages, ElementsAre());
        for (const char* name : {"newer", "older", "edited"}) {
            const tsmat m = read_dataset(name);
            EXPECT_EQ(texts_of(m.rdvn), (Texts{"node2", "node3", "node4", "node5"})) << name;
            EXPECT_EQ(texts_of(m.cdvn), (Texts{"node2", "node3", "node4", "node5", "", "TRUE"})) << name;
            EXPECT_EQ(m(1, 1), 0) << name;
            EXPECT_EQ(m(2, 3), 3) << name;
            EXPECT_EQ(m(1, 6), 0) << name;  // FALSE
        }
    }
}

TEST_F(ExcelImports, TheExcelMatrixEditorReadsAndSavesACellByItsValueNotItsText) {
    //      A     B             C                 D
    // 1          a             b                 c
    // 2    r1    TRUE          FALSE             =ROW()>4 (FALSE)
    // 3    r2    "12" (text)   " 3.5 " (text)    ="1e3" (a text result)
    // 4    r3    #N/A          7
    write_xlsx(
        "values.xlsx",
        R"(<worksheet><sheetData><row r="1"><c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c>)"
        R"(<c r="D1" t="s"><v>2</v></c></row><row r="2"><c r="A2" t="s"><v>3</v></c><c r="B2" t="b"><v>1</v></c>)"
        R"(<c r="C2" t="b"><v>0</v></c><c r="D2" t="b"><f>ROW()&gt;4</f><v>0</v></c></row>)"
        R"(<row r="3"><c r="A3" t="s"><v>4</v></c><c r="B3" t="s"><v>5</v></c>)"
        R"(<c r="C3" t="inlineStr"><is><t xml:space="preserve"> 3.5 </t></is></c>)"
        R"(<c r="D3" t="str"><f>"1e3"</f><v>1e3</v></c></row><row r="4"><c r="A4" t="s"><v>6</v></c>)"
        R"(<c r="B4" t="e"><v>#N/A</v></c><c r="C4"><v>7</v></c></row></sheetData></worksheet>)",
        "<sst><si><t>a</t></si><si><t>b</t></si><si><t>c</t></si><si><t>r1</t></si><si><t>r2</t></si>"
        "<si><t>12</t></si><si><t>r3</t></si></sst>");
    const Transcript newer = import("values.xlsx", "s", true).newer;
    // A number typed over the text "12" is a number.
    const Transcript editor = play(R"(
        command ExcelMatrixEditor1Click
        choose values.xlsx
        click Open1
        choose edited
        click SaveButton
        choose copy.xlsx
        click SaveAs1
        cell grid 3 2 = 12
        choose typed
        click SaveButton)");
    for (const Transcript* run : {&newer, &editor}) EXPECT_THAT(run->messages, ElementsAre());
    const Rows cells{{1, 0, 0}, {NA, NA, NA}, {NA, 7, NA}};
    for (const char* name : {"newer", "edited"}) {
        const tsmat m = read_dataset(name);
        EXPECT_TRUE(has_cells(m, cells)) << name;
        EXPECT_EQ(texts_of(m.rdvn), (Texts{"r1", "r2", "r3"})) << name;
        EXPECT_EQ(texts_of(m.cdvn), (Texts{"a", "b", "c"})) << name;
    }
    EXPECT_TRUE(has_cells(read_dataset("typed"), {{1, 0, 0}, {12, NA, NA}, {NA, 7, NA}}));

    // The workbook saved holds the same values.
    const Worksheet copy = Workbook::read("copy.xlsx").sheets.at(0);
    const struct {
        int row, column;
        SheetValue kind;
        std::string text;
    } saved[] = {{1, 1, SheetValue::boolean, "TRUE"}, {1, 3, SheetValue::boolean, "FALSE"},
                 {2, 1, SheetValue::text, "12"},      {2, 2, SheetValue::text, " 3.5 "},
                 {2, 3, SheetValue::text, "1e3"},     {3, 1, SheetValue::error, "#N/A"},
                 {3, 2, SheetValue::number, "7"},     {3, 0, SheetValue::text, "r3"}};
    for (const auto& cell : saved) {
        EXPECT_EQ(copy.kind(cell.row, cell.column), cell.kind) << cell_reference(cell.row, cell.column);
        EXPECT_EQ(sheet_text(copy, cell.row, cell.column), cell.text) << cell_reference(cell.row, cell.column);
    }
}

TEST_F(ExcelImports, ASheetWhoseColumnAIsEmptyKeepsEveryColumnOfNumbersInEveryReader) {
    // c0 c1 c2 in B1:D1 and numbers in B2:D4, as script libraries write them: an older workbook with its dimension
    // record and without one, and a newer one whose dimension says B1:D4.
    Biff cells;
    for (int j = 0; j < 3; ++j) cells.text_cell(0, j + 1, "c" + std::to_string(j));
    for (int i = 1; i <= 3; ++i) {
        for (int j = 0; j < 3; ++j) cells.number_cell(i, j + 1, 10 * (i - 1) + j);
    }
    write_compound_document("dimension.xls", biff_stream({{"s", cells.bytes(), 4, 4}}));
    write_compound_document("bare.xls", biff_stream({{"s", cells.bytes(), 4, 4, 0, false}}));
    std::string rows = R"(<row r="1">)";
    for (int j = 0; j < 3; ++j) rows += fmt::format(R"(<c r="{}1" t="s"><v>{}</v></c>)", char('B' + j), j);
    rows += "</row>";
    for (int i = 2; i <= 4; ++i) {
        rows += fmt::format(R"(<row r="{}">)", i);
        for (int j = 0; j < 3; ++j)
            rows += fmt::format(R"(<c r="{}{}"><v>{}</v></c>)", char('B' + j), i, 10 * (i - 2) + j);
        rows += "</row>";
    }
    write_xlsx("newer.xlsx", R"(<worksheet><dimension ref="B1:D4"/><sheetData>)" + rows + "</sheetData></worksheet>",
               "<sst><si><t>c0</t></si><si><t>c1</t></si><si><t>c2</t></si></sst>");

    for (const std::string file : {"dimension.xls", "bare.xls", "newer.xlsx"}) {
        SCOPED_TRACE(file);
        const Both t = import(file, "s", true);
        const Transcript editor =
            play("command ExcelMatrixEditor1Click\nchoose " + file + "\nclick Open1\nchoose edited\nclick SaveButton");
        for (const Transcript* run : {&t.newer, &t.older, &editor}) EXPECT_THAT(run->messages, ElementsAre());
        for (const std::string name : {"newer", "older", "edited"}) {
            const tsmat m = read_dataset(name);
            EXPECT_EQ(texts_of(m.cdvn), (Texts{"c0", "c1", "c2"})) << name;
            EXPECT_EQ(texts_of(m.rdvn), (Texts{"", "", ""})) << name;
            EXPECT_TRUE(has_cells(m, {{0, 1, 2}, {10, 11, 12}, {20, 21, 22}})) << name;
        }
    }
}

TEST_F(ExcelImports, AnOpenDocumentSpreadsheetIsToldForWhatItIs) {
    write_ods("plain.ods");
    const std::string told =
        "plain.ods is an OpenDocument spreadsheet, which Kovalt cannot open: save it as .xlsx or "
        ".xls in the spreadsheet program, and open that.";
    EXPECT_THAT(play("command Matrices1Click\nset InputFn = plain.ods").messages, ElementsAre(HasSubstr(told)));
    const Transcript older = play("command Excel1Click\nset InputFn = plain.ods\nok");
    EXPECT_THAT(older.messages, ElementsAre(HasSubstr(told)));
}

}  // namespace
}  // namespace kovalt::test

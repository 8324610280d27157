#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/biff.h"
#include "support/datasets.h"
#include "support/xlsx.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Labels in row 1 and column A around the numbers of B2:E4, one of them a text.
void labelled_sheet(Worksheet& sheet, double shift, const std::string& corner) {
    const std::vector<std::string> columns{"c1", "c2", "c3", "c4"}, rows{"r1", "r2", "r3"};
    sheet.set_text(0, 0, corner);
    for (int j = 0; j < 4; ++j) sheet.set_text(0, j + 1, columns[j]);
    for (int i = 0; i < 3; ++i) {
        sheet.set_text(i + 1, 0, rows[i]);
        for (int j = 0; j < 4; ++j) sheet.set_number(i + 1, j + 1, shift + 10 * i + j);
    }
    sheet.set_text(2, 2, "n/a");
}

class ImportExcelMatrices : public CommandTest {
protected:
    ImportExcelMatrices() {
        Workbook book;
        labelled_sheet(book.sheets.emplace_back("first"), 0, "corner");
        labelled_sheet(book.sheets.emplace_back("second"), 100, "a/b");
        Worksheet& square = book.sheets.emplace_back("square");
        // Labels in B1 and A2 only: the used range starts at A1, whose cell is empty.
        square.set_text(0, 1, "p"), square.set_text(1, 0, "q");
        square.set_number(1, 1, 1), square.set_number(3, 3, 2);
        labelled_sheet(book.sheets.emplace_back("wave.1"), 200, "a_b");
        labelled_sheet(book.sheets.emplace_back("wave.2"), 300, "a/b");
        book.write("book.xlsx");
    }

    Transcript import(const std::string& options) {
        return play("command Matrices1Click\nset InputFn = book.xlsx\n" + options + "\nok");
    }
};

TEST_F(ImportExcelMatrices, CheckedSheetsMakeOneStackWithTheirNames) {
    const Transcript t = import("get WhichSheets\nget OutputFn\nset WhichSheets = first|second");
    EXPECT_THAT(t.values, ElementsAre("", "book"));
    EXPECT_THAT(t.log(), HasSubstr("How to save output data:                a single 3D dataset\n"));
    const tsmat m = read_dataset("book", 2);
    EXPECT_EQ(m.nm(), 2);
    EXPECT_EQ(texts_of(m.mdvn), (Texts{"first", "second"}));
    EXPECT_EQ(texts_of(m.cdvn), (Texts{"c1", "c2", "c3", "c4"}));
    EXPECT_EQ(texts_of(m.rdvn), (Texts{"r1", "r2", "r3"}));
    EXPECT_TRUE(has_cells(m, {{100, 101, 102, 103}, {110, NA, 112, 113}, {120, 121, 122, 123}}));
}

TEST_F(ImportExcelMatrices, LayoutOptionsShapeTheMatrix) {
    const struct {
        std::string options;
        Rows cells;
        std::string label;
    } cases[] = {
        // Without label lines the labels' texts are missing cells.
        {"set pRlab = off\nset pClab = off\nset MatrixLabels = absent",
         {{NA, NA, NA, NA, NA}, {NA, 0, 1, 2, 3}, {NA, 10, NA, 12, 13}, {NA, 20, 21, 22, 23}},
         ""},
        // Max cols takes what Max rows is given.
        {"set pRlab = on\nset pClab = on\nset Rows = 2\nset MatrixLabels = in the top left cell",
         {{0, 1}, {10, NA}},
         "corner"},
    };
    for (const auto& c : cases) {
        import("set WhichSheets = first\n" + c.options);
        const tsmat m = read_dataset("book");
        EXPECT_TRUE(has_cells(m, c.cells)) << c.options;
        EXPECT_EQ(m.mdvn.labelget(1), c.label) << c.options;
    }
}

TEST_F(ImportExcelMatrices, SeparateFilesAreNamedAfterTheirSheetsWithinTheFolder) {
    const Transcript t = import(
        "set Method = separate files\nset MatrixLabels = in the top left cell\nget OutputFn\nset WhichSheets = "
        "second|square");
    EXPECT_THAT(t.values, ElementsAre("book-"));
    EXPECT_THAT(t.log(), HasSubstr("Saved dataset:"));
    EXPECT_TRUE(has_cells(read_dataset("book-a_b"), {{100, 101, 102, 103}, {110, NA, 112, 113}, {120, 121, 122, 123}}));
    EXPECT_EQ(read_dataset("book-a_b").mdvn.labelget(1), "a/b");
    // An empty top-left cell names nothing.
    EXPECT_TRUE(has_cells(read_dataset("book-Sheet3"), {{1, NA, NA}, {NA, NA, NA}, {NA, NA, 2}}));

    import("set MatrixLabels = same as the tab/sheet name\nset WhichSheets = square");  // the form keeps its values
    EXPECT_EQ(read_dataset("book-square").mdvn.labelget(1), "square");
}

TEST_F(ImportExcelMatrices, SeparateFilesOfOneRunNeverShareADataset) {
    const struct {
        std::string options;
        std::vector<std::string> datasets, labels;
        std::vector<double> shifts;
    } cases[] = {
        // A full stop in a sheet's name is no extension.
        {"set MatrixLabels = same as the tab/sheet name\nset WhichSheets = wave.1|wave.2",
         {"book-wave.1", "book-wave.2"},
         {"wave.1", "wave.2"},
         {200, 300}},
        // Labels that would give one name take their sheet's number.
        {"set MatrixLabels = in the top left cell\nset WhichSheets = second|wave.1|wave.2",
         {"book-a_b", "book-a_b-4", "book-a_b-5"},
         {"a/b", "a_b", "a/b"},
         {100, 200, 300}},
    };
    for (const auto& c : cases) {
        const Transcript t = import("set Method = separate files\n" + c.options);
        for (std::size_t k = 0; k < c.datasets.size(); ++k) {
            const double x = c.shifts[k];
            const tsmat m = read_dataset(c.datasets[k]);
            EXPECT_TRUE(has_cells(
                m, {{x, x + 1, x + 2, x + 3}, {x + 10, NA, x + 12, x + 13}, {x + 20, x + 21, x + 22, x + 23}}))
                << c.datasets[k];
            EXPECT_EQ(m.mdvn.labelget(1), c.labels[k]);
            EXPECT_THAT(t.log(), HasSubstr("Saved dataset:                          " + c.datasets[k] + " "));
        }
    }
}

TEST_F(ImportExcelMatrices, RefusalsLeaveTheOutputAsItWas) {
    write_dataset("book", {{7}});
    EXPECT_THAT(import("").messages, ElementsAre(HasSubstr("No worksheet is checked")));
    EXPECT_THAT(
        import("set WhichSheets = first|square").messages,
        ElementsAre("Matrices are not the same size. Must save as separate datasets. Originals 3 3, new ones 3 4"));
    EXPECT_TRUE(has_cells(read_dataset("book"), {{7}}));
}

TEST_F(ImportExcelMatrices, SheetsWithACellFarFromTheirMatrixAreReadAsTheirUsedRange) {
    // Three sheets of a 2 x 2 labelled matrix at A1 and -1 in their last cell, IV65536.
    write_compound_document("far.xls", far_cell_stream(3, 2));
    const Transcript capped = play(
        "command Matrices1Click\nset InputFn = far.xls\nset WhichSheets = s1|s3\nset Rows = 2\nok\ncommand "
        "Matrices1Click\nset InputFn = far.xls\nset Rows =\nset Cols =\nset OutputFn = whole\nset WhichSheets = "
        "s2\nok");
    EXPECT_THAT(capped.messages, ElementsAre());
    const tsmat first = read_dataset("far", 1);
    EXPECT_EQ(texts_of(first.mdvn), (Texts{"s1", "s3"}));
    EXPECT_EQ(texts_of(first.cdvn), (Texts{"c1", "c2"}));
    EXPECT_TRUE(has_cells(first, {{111, 112}, {121, 122}}));
    EXPECT_TRUE(has_cells(read_dataset("far", 2), {{311, 312}, {321, 322}}));

    // Its used range, as the sheet gives it: the far cell is there, and every cell between is missing.
    const tsmat whole = read_dataset("whole");
    ASSERT_EQ(whole.nr(), 65535);
    ASSERT_EQ(whole.nc(), 255);
    EXPECT_EQ(whole(2, 2), 222.0f);
    EXPECT_TRUE(is_missing(whole(2, 3)));
    EXPECT_TRUE(is_missing(whole(65535, 254)));
    EXPECT_EQ(whole(65535, 255), -1.0f);
    EXPECT_EQ(whole.rdvn[2], "r2");
    EXPECT_EQ(whole.rdvn[3], "");
}

TEST_F(ImportExcelMatrices, CellsWithoutANumberThatSinglesHoldAreMissingAndADateIsItsSerialNumber) {
    // A1 and B1 formulas whose results were never stored, as scripts write them; C1 an ISO date; numbers beyond
    // single precision; and a plain number.
    write_xlsx("script.xlsx",
               R"(<worksheet><sheetData><row><c r="A1"><f>1+2</f><v></v></c><c r="B1"><f>1+2</f></c>)"
               R"(<c r="C1" t="d"><v>2021-03-04T12:00:00</v></c><c r="D1"><v>1E300</v></c>)"
               R"(<c r="E1"><v>-1E300</v></c><c r="F1"><v>7</v></c></row></sheetData></worksheet>)",
               "<sst/>");
    Biff older;
    older.number_cell(0, 0, 1e300), older.number_cell(0, 1, -1e300), older.number_cell(0, 2, 7);
    write_compound_document("older.xls", biff_stream({{"s", older.bytes(), 1, 3}}));
    const struct {
        std::string file;
        Rows cells;
    } cases[] = {{"script.xlsx", {{NA, NA, 44259.5, NA, NA, 7}}}, {"older.xls", {{NA, NA, 7}}}};
    for (const auto& c : cases) {
        const Transcript t = play("command Matrices1Click\nset InputFn = " + c.file +
                                  "\nset pRlab = off\nset pClab = off\nset WhichSheets = s\nset OutputFn = out\nok");
        EXPECT_THAT(t.messages, ElementsAre()) << c.file;
        EXPECT_TRUE(has_cells(read_dataset("out"), c.cells)) << c.file;
    }
}

TEST_F(ImportExcelMatrices, ALongTextOfAnOlderWorkbookIsALabelCutAsLabelsAre) {
    // A sheet as a script writes it: B1 a long text, C1 "c", A2 "r", B2 1, C2 2. The long text runs over the record
    // of shared texts into two CONTINUE records.
    std::string cyrillic;
    for (int i = 0; i < 8300; ++i) cyrillic += "ё";
    const struct {
        std::string text, label;
    } cases[] = {
        // A dataset's label holds 16,383 characters: a 16-bit count of its bytes in UTF-16.
        {std::string(16500, 'a'), std::string(16383, 'a')},
        {cyrillic, cyrillic},
    };
    for (const auto& c : cases) {
        Biff cells;
        cells.shared_text_cell(0, 1, 0), cells.shared_text_cell(0, 2, 1), cells.shared_text_cell(1, 0, 2);
        cells.number_cell(1, 1, 1), cells.number_cell(1, 2, 2);
        write_compound_document("long.xls",
                                biff_stream({{"sheet", cells.bytes(), 2, 3}}, shared_texts({c.text, "c", "r"})));
        const Transcript t = play("command Matrices1Click\nset InputFn = long.xls\nset WhichSheets = sheet\nok");
        EXPECT_THAT(t.messages, ElementsAre());
        const tsmat m = read_dataset("long");
        EXPECT_EQ(texts_of(m.cdvn), (Texts{c.label, "c"}));
        EXPECT_EQ(texts_of(m.rdvn), Texts{"r"});
        EXPECT_TRUE(has_cells(m, {{1, 2}}));
    }
}

TEST_F(ImportExcelMatrices, OwnTextsAndErrorValuesOfAnOlderWorkbookAreLabelsOrMissingInBothImports) {
    // As one spreadsheet program saves formatted texts: each in an RSTRING record of its own, none shared, the longest
    // label over CONTINUE records; and a LABEL record's text, error values and a Boolean.
    //      A          B               C              D
    // 1               Ann (RSTRING)   Bob (LABEL)    20,000 x (RSTRING)
    // 2    Ann        #N/A            1              TRUE
    // 3    Bob        x (RSTRING)     #DIV/0!
    const std::string longest(20000, 'x'), cut(16383, 'x');
    Biff cells;
    cells.rich_text_cell(0, 1, "Ann"), cells.text_cell(0, 2, "Bob"), cells.rich_text_cell(0, 3, longest);
    cells.rich_text_cell(1, 0, "Ann"), cells.error_cell(1, 1, 0x2A), cells.number_cell(1, 2, 1);
    cells.boolean_cell(1, 3, true);
    cells.text_cell(2, 0, "Bob"), cells.rich_text_cell(2, 1, "x"), cells.error_cell(2, 2, 0x07);
    std::string no_texts;
    Biff::put32(no_texts, 0), Biff::put32(no_texts, 0);
    Biff shared;
    shared.record(0x00FC, no_texts);
    write_compound_document("own.xls", biff_stream({{"ties", cells.bytes(), 3, 4}}, shared.bytes()));

    // Import Matrices reads an empty cell as missing, the older import as 0.
    const struct {
        std::string command, options;
        Rows cells;
        Texts rows, columns;
    } cases[] = {
        {"Matrices1Click", "set WhichSheets = ties", {{NA, 1, 1}, {NA, NA, NA}}, {"Ann", "Bob"}, {"Ann", "Bob", cut}},
        {"Matrices1Click",
         "set WhichSheets = ties\nset pRlab = off\nset pClab = off",
         {{NA, NA, NA, NA}, {NA, NA, 1, 1}, {NA, NA, NA, NA}},
         {},
         {}},
        {"Excel1Click", "", {{NA, 1, 1}, {NA, NA, 0}}, {"Ann", "Bob"}, {"Ann", "Bob", cut}},
        {"Excel1Click", "set pRlab = off\nset pClab = off", {{0, NA, NA, NA}, {NA, NA, 1, 1}, {NA, NA, NA, 0}}, {}, {}},
    };
    for (const auto& c : cases) {
        play("command " + c.command + "\nset InputFn = own.xls\nset OutputFn = out\n" + c.options + "\nok");
        const tsmat m = read_dataset("out");
        EXPECT_TRUE(has_cells(m, c.cells)) << c.command << " " << c.options;
        EXPECT_EQ(texts_of(m.rdvn), c.rows) << c.command << " " << c.options;
        EXPECT_EQ(texts_of(m.cdvn), c.columns) << c.command << " " << c.options;
        EXPECT_EQ(texts_of(m.mdvn), Texts{"ties"}) << c.command << " " << c.options;
    }
}

TEST_F(ImportExcelMatrices, TheSheetListFollowsTheFileName) {
    Workbook other;
    other.sheets.emplace_back("only");
    other.write("other.xlsx");
    const Transcript t = play(
        "command Matrices1Click\nset InputFn = book.xlsx\nset WhichSheets = first\nset InputFn = other.xlsx\nget "
        "WhichSheets\nset WhichSheets = only\nset InputFn = none.xlsx\nget WhichSheets");
    EXPECT_THAT(t.values, ElementsAre("", ""));
    EXPECT_THAT(obstacle("command Matrices1Click\nset InputFn = other.xlsx\nset WhichSheets = first"),
                HasSubstr("first"));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks the book of sheets behind the matrix editor: loading and saving datasets, workbooks and
 * text files, resizing, and filling ranges. In a sheet, row 0 and column 0 are for numbers, row 1
 * and column 1 for labels, and data starts at column 2, row 2. Cells are addressed column first,
 * so most tests set cells directly, run one operation of the book and read the cells or the
 * written file back. The last test moves matrices to and from a table without a book.
 */
#include "editors/grid_editor/grid_book.h"

#include "platform/error.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

/// A row of a sheet's table from column 0, as texts.
Texts row_of(const tstringdb& table, int r) {
    Texts texts;
    for (int c = 0; c < table.colcount(); ++c) texts.push_back(table.getvalue(c, r));
    return texts;
}

Texts captions(const GridBook& book) {
    Texts texts;
    for (int k = 0; k < book.stack().count(); ++k) texts.push_back(book.stack().page(k).caption);
    return texts;
}

// GoogleTest makes a new fixture for each test, so each starts with a fresh book of three blank
// sheets.
class GridMatrixEditor : public Sandbox {
protected:
    tstringdb& sheet(int k) { return book.stack().page(k).table; }

    GridBook book;
};

TEST(GridMatrixEditorFiles, KnowsAFilesKindByItsExtension) {
    // No extension means a dataset, letter case does not matter, and an unknown extension throws.
    EXPECT_EQ(GetExtType(""), exttype::kov);
    EXPECT_EQ(GetExtType(".##D"), exttype::kov);
    EXPECT_EQ(GetExtType(".XLSX"), exttype::xls);
    EXPECT_EQ(GetExtType(".csv"), exttype::csv);
    EXPECT_EQ(GetExtType(".vna"), exttype::vna);
    EXPECT_THROW(GetExtType(".dat"), Error);
}

TEST_F(GridMatrixEditor, OpensADatasetAsNumberedSheetsAndSavesItExactly) {
    // The last column is missing throughout, and still saved.
    write_stack("pair", {{{0.1, 2, NA}, {4, 5, NA}}, {{7, 8, NA}, {1e-7, 0, NA}}},
                {.rows = {"a", "b"}, .columns = {"x", "y", "z"}, .matrices = {"kin", "work"}});
    book.loadfile("pair");
    EXPECT_EQ(captions(book), (Texts{"kin", "work"}));
    EXPECT_EQ(row_of(sheet(0), 0), (Texts{"", "", "1", "2", "3"}));
    EXPECT_EQ(row_of(sheet(0), 1), (Texts{"", "", "x", "y", "z"}));
    EXPECT_EQ(row_of(sheet(0), 2), (Texts{"1", "a", "0.1", "2", ""}));
    // Counts data rows alone: the sheet has four rows, two of them for numbers and labels.
    EXPECT_EQ(book.getdimensions().rows, 2);
    EXPECT_EQ(book.getdimensions().sheets, 2);

    book.saveallkovalt("copy");
    // The values pass through cell texts on the way, so 0.1 and 1e-7 must be written with enough
    // digits to read back as the same stored numbers.
    EXPECT_EQ(read_stack("copy"), read_stack("pair"));
    const tsmat copy = read_dataset("copy");
    EXPECT_THAT(copy.rdvn, ElementsAre("a", "b"));
    EXPECT_THAT(copy.cdvn, ElementsAre("x", "y", "z"));
    EXPECT_THAT(copy.mdvn, ElementsAre("kin", "work"));
}

TEST_F(GridMatrixEditor, SavesAllSheetsAtTheLargestSizeWithLabelsWhereverOneIsGiven) {
    // Sheet 0 reaches data row 1, column 1, and sheet 1 reaches row 3, column 2, so all three
    // sheets are saved as 3 by 2. Row label a comes from sheet 0 and c from sheet 1. The text
    // "word" is no number and is saved as missing.
    sheet(0).setvalue(2, 2, "1");
    sheet(0).setvalue(1, 2, "a");
    sheet(1).setvalue(3, 4, "2");
    sheet(1).setvalue(1, 4, "c");
    sheet(1).setvalue(3, 1, "y");
    sheet(1).setvalue(2, 3, "word");
    book.saveallkovalt("all");
    EXPECT_EQ(read_stack("all"),
              (std::vector<Rows>{
                  {{1, NA}, {NA, NA}, {NA, NA}}, {{NA, NA}, {NA, NA}, {NA, 2}}, {{NA, NA}, {NA, NA}, {NA, NA}}}));
    const tsmat all = read_dataset("all");
    EXPECT_THAT(all.rdvn, ElementsAre("a", "", "c"));
    EXPECT_THAT(all.cdvn, ElementsAre("", "y"));

    // Blank sheets are refused just as no sheets are, and the refusal must come before a header
    // file is written.
    GridBook empty;
    EXPECT_THROW(empty.saveallkovalt("none"), Error);
    empty.stack().clear();
    EXPECT_THROW(empty.saveallkovalt("none"), Error);
    EXPECT_FALSE(HeaderFileExists("none"));
}

TEST_F(GridMatrixEditor, PutsAFilesFirstFieldWhereAWorksheetsA1Goes) {
    write_bytes("ties.csv", "\xEF\xBB\xBF\"\",\"x, y\",z\r\na,1,2\r\n");
    book.loadfile("ties.csv");
    // A text file is added behind the three sheets already there and takes its name from the file.
    // Its first field lands at column 1, row 1, so its headings fall on the label row and column.
    EXPECT_EQ(book.stack().count(), 4);
    EXPECT_EQ(captions(book).back(), "ties");
    const tstringdb& csv = sheet(3);
    EXPECT_EQ(row_of(csv, 1), (Texts{"", "", "x, y", "z"}));
    EXPECT_EQ(row_of(csv, 2), (Texts{"1", "a", "1", "2"}));

    Workbook written;
    written.sheets.emplace_back("net").resize(2, 2);
    // Workbook cells are addressed row first, the reverse of the grid's order.
    written.sheets[0].set_text(0, 1, "x");
    written.sheets[0].set_text(1, 0, "a");
    written.sheets[0].set_number(1, 1, 0.1);
    written.write("net.xlsx");
    book.loadfile("net.xlsx");
    // Unlike a text file, a workbook replaces all the sheets.
    EXPECT_EQ(captions(book), (Texts{"net"}));
    EXPECT_EQ(row_of(sheet(0), 2), (Texts{"", "a", "0.1"}));

    EXPECT_THROW(book.loadfile("net.dat"), Error);
    write_bytes("broken.xlsx", "no workbook");
    EXPECT_THROW(book.loadfile("broken.xlsx"), Error);
    // Both failed loads leave the sheets as they were, so a file must be read fully before the
    // book changes.
    EXPECT_EQ(captions(book), (Texts{"net"}));
    // The test writes no ties.txt: loading it neither throws nor adds a sheet.
    book.loadfile("ties.txt");
    EXPECT_EQ(book.stack().count(), 1);
}

TEST_F(GridMatrixEditor, WritesEverySheetToAWorkbookAndTheShownOneAsText) {
    sheet(0).setvalue(1, 1, "a,b");
    sheet(0).setvalue(2, 2, "0.5");
    sheet(0).setcolcount(3);
    sheet(0).setrowcount(3);
    // The name gets an x, as the workbook is written as xlsx; callers must go on with the returned
    // name.
    EXPECT_EQ(book.saveexcel("book.xls"), "book.xls" + std::string("x"));
    const Workbook read = Workbook::read("book.xlsx");
    EXPECT_EQ(read.sheets.size(), 3u);
    // The number row and column are left out, so grid cell 1, 1 becomes A1 and cell 2, 2 becomes
    // B2.
    EXPECT_EQ(sheet_text(read.sheets[0], 0, 0), "a,b");
    EXPECT_EQ(sheet_text(read.sheets[0], 1, 1), "0.5");

    book.savetext("shown.csv");
    // The text file, in contrast, keeps the number row and column, here blank. The cell with a
    // comma is quoted.
    EXPECT_EQ(read_bytes("shown.csv"), "\xEF\xBB\xBF,,\r\n,\"a,b\",\r\n,,0.5\r\n");
}

TEST_F(GridMatrixEditor, SetsTheDimensionsOfEverySheet) {
    sheet(1).setvalue(2, 2, "9");
    // Four rows and three columns of data make 6 by 5 with the number and label lines. Sheets are
    // dropped from the end, and cells still inside keep their values.
    book.setdimensions(4, 3, 2);
    EXPECT_EQ(captions(book), (Texts{"Sheet 1", "Sheet 2"}));
    EXPECT_EQ(sheet(1).getvalue(2, 2), "9");
    EXPECT_EQ(sheet(1).rowcount(), 6);
    EXPECT_EQ(sheet(1).colcount(), 5);
    book.setdimensions(4, 3, 4);
    // Sheets added later are captioned with their bare number.
    EXPECT_EQ(captions(book), (Texts{"Sheet 1", "Sheet 2", "3", "4"}));
    EXPECT_EQ(sheet(3).rowcount(), 6);
}

TEST_F(GridMatrixEditor, FillsTheRangeOfOneOrEverySheet) {
    struct Case {
        FillRequest request;
        Texts first, second;
    };
    // The range counts data cells from 1, so row 1, columns 1 to 3 are grid columns 2 to 4 of row
    // 2. The value to replace matters for "specified" alone: "all" overwrites 0.1 and 0.5 although
    // it is given 0. Filling with missing empties the cells.
    const auto fill = [](FillRequest::Replace replace, double from, double to, bool all) {
        return FillRequest{.replace = replace,
                           .replace_value = from,
                           .fill_value = to,
                           .from_row = 1,
                           .from_column = 1,
                           .to_row = 1,
                           .to_column = 3,
                           .all_sheets = all};
    };
    using enum FillRequest::Replace;
    const Case cases[] = {
        {fill(blank, missing, 1, false), {"0.1", "1", "0.5"}, {"0.1", "", "0.5"}},
        {fill(specified, 0.1, 0, true), {"0", "", "0.5"}, {"0", "", "0.5"}},
        {fill(all, 0, missing, false), {"", "", ""}, {"0.1", "", "0.5"}},
        {fill(all, 0, 7, true), {"7", "7", "7"}, {"7", "7", "7"}},
    };
    for (const Case& c : cases) {
        // Filling changes the sheets, so each case needs a new book; its second sheet shows
        // whether all_sheets was obeyed.
        GridBook fresh;
        for (int k = 0; k < 2; ++k) {
            fresh.stack().page(k).table.setvalue(2, 2, "0.1");
            fresh.stack().page(k).table.setvalue(4, 2, "0.5");
        }
        fresh.fillvalues(c.request);
        const auto data = [&](int k) {
            const tstringdb& table = fresh.stack().page(k).table;
            return Texts{table.getvalue(2, 2), table.getvalue(3, 2), table.getvalue(4, 2)};
        };
        EXPECT_EQ(data(0), c.first);
        EXPECT_EQ(data(1), c.second);
    }
}

TEST(GridMatrixEditorFiles, MovesLabelledMatricesBetweenTablesAndDatasets) {
    tsmat m(2, 3, 1);
    m(1, 2) = 0.1f;
    m(2, 3) = missing;
    m.rdvn = tstrvec(Texts{"a", "b"});
    m.cdvn = tstrvec(Texts{"x", "y", "z"});
    tstringdb grid;
    // A far cell makes the grid larger than the matrix needs, so the result shows that the grid
    // shrinks to two heading rows and two data rows.
    grid.setvalue(9, 9, "left over");
    DatasetToGrid(grid, m);
    EXPECT_EQ(grid.rowcount(), 4);
    EXPECT_EQ(row_of(grid, 3), (Texts{"", "b", "1", "1", ""}));

    tsmat back;
    // The 1, 1 is where the labels start, so the data are read from 2, 2 on.
    GridToDataset(back, grid, 1, 1);
    EXPECT_TRUE(has_cells(back, {{1, 0.1f, 1}, {1, 1, NA}}, 0));
    EXPECT_THAT(back.rdvn, ElementsAre("a", "b"));
    EXPECT_THAT(back.cdvn, ElementsAre("x", "y", "z"));
    tstrvec labels;
    GridColumnLabels(labels, grid);
    EXPECT_THAT(labels, ElementsAre("x", "y", "z"));

    // A block to the last row and column, into a matrix that keeps its size; a word is missing.
    grid.setvalue(3, 3, "word");
    // Starts as 7, so the missing value below proves that the cell was written.
    tsmat part(1, 1, 7);
    GridCellsToDataset(part, grid, 3, 3, -1, -1);
    EXPECT_TRUE(has_cells(part, {{NA}}));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Loads DL text files and spreadsheet workbooks through the algebra and checks the stored cells
 * and labels. Each source is first written to disk, then loaded by name, so a failure can be tied
 * to a file that is absent, has no valid header or is no spreadsheet.
 */
#include "algebra/algebra_test.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using Loading = AlgebraTest;

TEST_F(Loading, ADlFileOfAnyLayout) {
    // The matrix is not symmetric, so reading it with rows and columns swapped would fail the
    // check below.
    write_bytes("friends.dl", "dl n=3\nlabels:\nAnn,Bob,Cy\ndata:\n0 1 0\n1 0 1\n0 0 0\n");
    const tsmat y = value_of("loadd(friends.dl)");
    EXPECT_TRUE(has_cells(y, {{0, 1, 0}, {1, 0, 1}, {0, 0, 0}}));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("Ann", "Bob", "Cy"));

    write_bytes("header.dl", "dl n=2 nm=2\ndata:\n");
    write_bytes("cells.txt", "1 2\n3 4\n5 6\n7 8\n");
    write_bytes("split.dl", "dl n=2 nm=2\nformat=fullmatrix\ndatafile=cells.txt\ndata:\n");
    // The eight numbers of cells.txt fill matrix 1 row by row, then matrix 2: 1 to 4, then 5 to 8.
    type("y = loadd(split.dl)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}));

    expect_failure("y = loadd(nosuch.dl)", "Unable to open file NOSUCH.DL");
    write_bytes("bad.dl", "not a header\n");
    expect_failure("y = loadd(bad.dl)", "Unable to import header of file BAD.DL");
    expect_failure("y = loadd()", "Syntax is <outfile> = loaddl(<textfile>");
}

TEST_F(Loading, EverySheetOfAWorkbookAsAMatrix) {
    // Labels in row 1 and column 1, cells from B2 on.
    Workbook book;
    for (const char* name : {"Work", "Play"}) {
        Worksheet& sheet = book.sheets.emplace_back(name);
        sheet.set_text(0, 1, "Ann"), sheet.set_text(0, 2, "Bob");
        sheet.set_text(1, 0, "Ann"), sheet.set_text(2, 0, "Bob");
        // Indexes count from 0, so (1, 2) is Ann's tie to Bob. The sheet count is 1 on the first
        // pass and 2 on the second, which makes the two matrices differ.
        sheet.set_number(1, 2, book.sheets.size()), sheet.set_number(2, 1, 5);
        sheet.set_number(1, 1, 0), sheet.set_number(2, 2, 0);
    }
    // Read by its first bytes, whatever its extension says.
    book.write("survey.xls");
    type("y = loadx(survey)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{0, 1}, {5, 0}}, {{0, 2}, {5, 0}}}));
    const tsmat y = read_dataset("y");
    EXPECT_THAT(texts_of(y.mdvn), ElementsAre("Work", "Play"));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("Ann", "Bob"));

    write_bytes("notes.txt", "1 2\n");
    expect_failure("y = loadx(notes.txt)", "ERROR: NOTES.TXT is not a spreadsheet file (.xls or .xlsx).");
    // A name without an extension is looked up as .xls, which is also how survey was found.
    expect_failure("y = loadx(nosuch)", "NOSUCH.xls");
}

}  // namespace
}  // namespace kovalt::test

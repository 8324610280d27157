/*
 * Takes cell tables through fills from matrices, typed edits, moved rows and columns and reads
 * back into numbers, checking that no value loses precision on the way. `fill_sheet` places labels
 * and data by a layout, and `read_sheet` and `read_sheet_exactly` need that same layout to find
 * them again. Later tests cover the rules for reading texts, a stack of tables edited together and
 * the exchange with worksheets. Table cells are addressed column first, matrix and worksheet cells
 * row first.
 */
#include "table/sheet_stack.h"

#include <gmock/gmock.h>

#include "base/values.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt {
namespace {

using test::has_cells;
using testing::ElementsAre;

/// Labels in row 1 and column 1, data from (2, 2), as a spreadsheet shows them under its letters.
const SheetLayout lettered{
    .label_row = 1, .label_column = 1, .first_row = 2, .first_column = 2, .heading = SheetHeading::letters};

// Two values that single precision rounds, a missing one and a negative whole number, with one
// label holding a tab and one stored empty. No column labels are given, so a fill must number the
// columns or leave them bare.
tsmat two_by_two() {
    tsmat m;
    m.allocsize(2, 2, 1);
    m(1, 1) = 0.1F, m(1, 2) = 1.0F / 3, m(2, 1) = static_cast<float>(missing), m(2, 2) = -2;
    m.rdvn.append("a\tb");
    m.rdvn.append("");
    return m;
}

std::vector<std::string> texts_of(const tstringdb& table, int r) {
    std::vector<std::string> texts;
    for (int c = 0; c < table.colcount(); ++c) texts.push_back(table.getvalue(c, r));
    return texts;
}

TEST(SheetStack, ASheetHoldsADatasetsNumbersAndMakesTheirTextsWhenRead) {
    tstringdb table;
    fill_sheet(table, lettered, two_by_two(), {.drop_tabs = true, .corner = "ID"});
    EXPECT_EQ(table.rowcount(), 4);
    EXPECT_EQ(table.colcount(), 4);
    EXPECT_THAT(texts_of(table, 1), ElementsAre("", "ID", "1", "2"));  // column labels the dataset lacks: numbers
    EXPECT_THAT(texts_of(table, 2), ElementsAre("", "ab", "0.1", "0.33333334"));
    EXPECT_THAT(texts_of(table, 3), ElementsAre("", "", "", "-2"));  // a stored empty label stays empty
    EXPECT_EQ(table.held(3, 2), 1.0F / 3);
    EXPECT_FALSE(table.held(1, 2));

    // What is read back is the number itself, not its text's; a typed text is read by its number.
    table.setvalue(3, 3, "7.5");
    // Under `lettered`, matrix cell (i, j) is column j + 1 of row i + 1, so the 7.5 typed in
    // column 3, row 3 comes back as (2, 2). Matrix row 3 would be table row 4, past the last row.
    const tsmat back = read_sheet(table, lettered, 3, 2, {});
    EXPECT_EQ(back(1, 2), 1.0F / 3);
    EXPECT_TRUE(back.isna(2, 1));
    EXPECT_EQ(back(2, 2), 7.5F);
    EXPECT_TRUE(back.isna(3, 1));  // beyond the table: blank

    // A sort, an insertion and a swap move numbers without turning them into texts.
    table.insertrow(2);
    table.insertcol(2);
    table.swaprows(3, 4);
    // The third starts in column 3, row 2; the new row takes it to row 3, the new column to column
    // 4 and the swap to row 4.
    EXPECT_EQ(table.held(4, 4), 1.0F / 3);
    EXPECT_EQ(table.getvalue(3, 3), "");

    tstringdb numbered;
    fill_sheet(numbered, SheetLayout{}, two_by_two(), {.number_missing_labels = false, .missing_as_number = true});
    EXPECT_THAT(texts_of(numbered, 0), ElementsAre("", "", ""));
    EXPECT_THAT(texts_of(numbered, 2), ElementsAre("", "1E38", "-2"));
}

TEST(SheetStack, AMatrixBacksItsBlockUntilItsCellsAreWrittenOrMoved) {
    tstringdb table;
    table.setrowcount(4);
    table.setcolcount(4);
    table.setvalue(2, 2, "old");  // the block answers for this cell from now on
    table.setvalue(0, 3, "beside");
    fill_sheet(table, lettered, two_by_two());
    EXPECT_EQ(table.getvalue(2, 2), "0.1");
    table.setvalue(3, 2, "");   // written empty over a number
    table.setvalue(2, 3, "7");  // written over a missing cell
    EXPECT_TRUE(table.isempty(3, 2));
    // `written` tells a cell set after the fill, even to nothing, from one the block still
    // supplies: column 3, row 3 shows -2 and yet is unwritten.
    EXPECT_TRUE(table.written(3, 2));
    EXPECT_FALSE(table.written(3, 3));

    const auto read = [&](const tstringdb& t, const SheetReading& reading) {
        return read_sheet(t, lettered, 2, 3, reading);
    };
    const tsmat zeros = read(table, {.blank = 0, .word = 0});
    EXPECT_TRUE(has_cells(zeros, {{0.1, 0, 0}, {7, -2, 0}}));  // the third column lies beyond the counts

    // Moving rows first gives the block's cells storage of their own: nothing changes but their places.
    tstringdb moved = table;
    moved.insertrow(2);
    EXPECT_FALSE(moved.block());
    EXPECT_EQ(moved.getvalue(2, 3), "0.1");
    EXPECT_EQ(moved.getvalue(2, 4), "7");
    EXPECT_EQ(moved.held(3, 4), -2.0F);
    EXPECT_EQ(moved.getvalue(0, 4), "beside");
    moved.deleterow(2);
    EXPECT_TRUE(has_cells(read(moved, {}), {{0.1, missing, missing}, {7, -2, missing}}));
    EXPECT_TRUE(has_cells(read(table, {}), {{0.1, missing, missing}, {7, -2, missing}}));
}

// Singles near 84621094 lie 8 apart, so a table that kept singles would turn it into 84621096, as
// the last read does on purpose. The doubles must survive in the block and also as texts once a
// row is inserted.
TEST(SheetStack, CellsWiderThanSinglesKeepEveryDigitThroughEditsAndReads) {
    tdmat m(2, 2);
    m(1, 1) = 84621094, m(1, 2) = 43769.37569088106, m(2, 1) = missing, m(2, 2) = 0.1;
    tstringdb table;
    fill_sheet(table, lettered, m);
    EXPECT_THAT(texts_of(table, 2), ElementsAre("", "1", "84621094", "43769.37569088106"));
    EXPECT_FALSE(table.held(2, 2));
    const tdmat read = read_sheet_exactly(table, lettered, 2, 3, {});
    EXPECT_EQ(read(1, 1), 84621094);
    EXPECT_EQ(read(1, 2), 43769.37569088106);
    EXPECT_EQ(read(2, 1), missing);
    EXPECT_EQ(read(2, 2), 0.1);
    EXPECT_EQ(read(1, 3), missing);  // beyond the block, blank
    // A row put before them gives the cells storage of their own, texts with every digit.
    table.insertrow(2);
    EXPECT_THAT(texts_of(table, 3), ElementsAre("", "1", "84621094", "43769.37569088106"));
    table.setvalue(3, 4, "2.5");
    EXPECT_EQ(read_sheet_exactly(table, lettered, 3, 2, {})(2, 2), 43769.37569088106);
    EXPECT_EQ(read_sheet_exactly(table, lettered, 3, 2, {})(3, 2), 2.5);
    EXPECT_EQ(read_sheet(table, lettered, 3, 2, {})(2, 1), 84621096.0F);
}

TEST(SheetStack, ReadsTextsByEachEditorsRules) {
    tstringdb table;
    table.setrowcount(2);
    table.setcolcount(8);
    const std::vector<std::string> texts{"", "-", "x", " 2 ", "?", "1E37", "9E36"};
    for (int c = 0; c < std::ssize(texts); ++c) table.setvalue(c + 1, 1, texts[std::size_t(c)]);
    const auto values = [&](const SheetReading& reading) {
        std::vector<double> xs;
        for (int c = 1; c <= std::ssize(texts); ++c) xs.push_back(sheet_value(table, c, 1, reading));
        return xs;
    };
    EXPECT_THAT(values({}), ElementsAre(missing, missing, missing, 2, missing, missing, 9e36));
    // The missing text wins over the word rule: `?` stays missing although `x` now gives 0.
    EXPECT_THAT(values({.blank = 0, .word = 0, .missing_text = "?", .large_is_missing = false, .dash_is_zero = true}),
                ElementsAre(0, 0, 0, 2, missing, 1e37, 9e36));
    EXPECT_THROW(sheet_value(table, 3, 1, {.refuse_words = true}), Error);

    // Three labels are read from columns 2 to 4 of row 1. `any_text` gives a list only once one of
    // them has text, and then keeps the empty ones so that positions still match.
    tstringdb labelled;
    labelled.setcolcount(5);
    EXPECT_EQ(read_column_labels(labelled, lettered, 3, SheetLabels::any_text).n(), 0);
    EXPECT_THAT(read_column_labels(labelled, lettered, 3, SheetLabels::all), ElementsAre("", "", ""));
    labelled.setvalue(3, 1, "Ida");
    EXPECT_THAT(read_column_labels(labelled, lettered, 3, SheetLabels::any_text), ElementsAre("", "Ida", ""));
}

TEST(SheetStack, EditsTheRowsAndColumnsOfEveryPageAlike) {
    SheetStack stack(lettered);
    for (const char* caption : {"one", "two"}) {
        tstringdb& table = stack.add(caption, 5, 4).table;
        for (int r = 0; r < 5; ++r) table.setvalue(1, r, caption + std::to_string(r));
    }
    stack.page(1).table.setvalue(6, 7, "far");
    stack.set_active(0);

    // Each page starts with texts ending in 0 to 4. Inserting makes that 0, 1, two empty rows, 2,
    // 3, 4, and deleting row 4 drops the 2. The reorder names, for rows 2 to 5, the row each takes
    // its content from, so the 3 and the 4 change places.
    stack.insert_rows(2, 2);
    stack.delete_rows(4, 4);
    stack.reorder_rows(2, {3, 2, 5, 4});
    for (int k = 0; k < 2; ++k) {
        const tstringdb& table = stack.page(k).table;
        std::vector<std::string> column;
        for (int r = 0; r < table.rowcount(); ++r) column.push_back(table.getvalue(1, r));
        const std::string name = stack.page(k).caption;
        EXPECT_THAT(column, ElementsAre(name + "0", name + "1", "", "", name + "4", name + "3"));
    }
    // Hidden cells count where a row or column count is lowered, not where the table keeps them.
    EXPECT_EQ(stack.used_cells().last_row, 5);
    EXPECT_EQ(stack.used_cells().last_column, 1);
    // The first page is active, yet the hidden cell in column 6 of the second now counts: the used
    // range spans the pages, not just the active one.
    stack.page(1).table.setcolcount(8);
    stack.page(1).table.setrowcount(10);
    EXPECT_EQ(stack.used_cells().last_column, 6);

    stack.remove(0);
    EXPECT_EQ(stack.active(), 0);
    EXPECT_EQ(stack.active_page()->caption, "two");
    stack.remove(0);
    EXPECT_EQ(stack.active_page(), nullptr);
    // There is no zero letter: 26 is Z, 27 is AA, and 703 follows ZZ as AAA.
    EXPECT_EQ(column_letters(1) + column_letters(26) + column_letters(27) + column_letters(703), "AZAAAAA");
}

TEST(SheetStack, AWorksheetTakesHeldNumbersAsTheirShortestText) {
    tstringdb table;
    table.setcolcount(3);
    table.setrowcount(2);
    table.setsingle(1, 0, 0.1F);
    table.setvalue(2, 0, "007");
    table.setvalue(0, 1, "12");
    const Worksheet sheet = table_to_worksheet(table, 0, 0, "s");
    // Widened directly, the single would give about 0.100000001; going through its shortest text
    // gives the double 0.1.
    EXPECT_EQ(sheet.number(0, 1), 0.1);
    EXPECT_EQ(sheet.text(0, 2), "007");
    EXPECT_EQ(sheet.number(1, 0), 12);

    tstringdb back;
    worksheet_to_table(sheet, back, 1, 1);
    EXPECT_THAT(texts_of(back, 1), ElementsAre("", "", "0.1", "007"));
    EXPECT_EQ(first_error_cell(sheet), "");
}

}  // namespace
}  // namespace kovalt

/*
 * Compares the text of the matrix printers, which differ in numbering, margins and headings, with
 * exact tables. Most tests pass a printer, a matrix and its options to one helper, which prints
 * into a TextSink and returns the text. Settings supply what the options leave open, so several
 * tests change them between calls, and those that try bad values first print a table under the
 * defaults to compare with.
 */
#include "report/matrix_printer.h"

#include <limits>

#include "core/matrix3.h"
#include "platform/error.h"
#include "support/logs.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The printer of tables, apart from the overloads of display for vectors and texts.
void (*const display_table)(TextSink&, const tmat&, const tdisplayoptions&) = display;

// Gives each test a labelled matrix with a missing cell and a negative value, and a bare one of a
// single column.
class MatrixPrinter : public Sandbox {
protected:
    MatrixPrinter() {
        labelled.title = "Ties";
        labelled.rdvn = {"Zoë", "Al"};
        labelled.cdvn = {"Émilie", "B", "C"};
    }

    // Takes any printer with the signature of sink, matrix and options, so that variants can be
    // compared on the same matrix.
    template <class Printer>
    static std::string text(Printer printer, const tmat& m, const tdisplayoptions& options = {}) {
        return printed([&](TextSink& out) { printer(out, m, options); });
    }

    tsmat labelled = matrix_of({{0, 12, NA}, {-1, 3, 4}});
    tsmat bare = matrix_of({{1}, {2}});
};

// The values 12 and -1 make the columns two wide, and "Émilie" is cut to two letters, not two
// bytes. Without labels each row and column shows its number once.
TEST_F(MatrixPrinter, DisplayMatrixNumbersOnlyRealLabels) {
    EXPECT_EQ(text(DisplayMatrix, labelled),
              "\nTies\n\n"
              "          1  2  3\n"
              "         Ém  B  C\n"
              "         -- -- --\n"
              "  1 Zoë   0 12   \n"
              "  2  Al  -1  3  4\n\n");
    EXPECT_EQ(text(DisplayMatrix, matrix_of({{1, 2}, {3, 4}})),
              "\n"
              "       1 2\n"
              "       - -\n"
              "    1  1 2\n"
              "    2  3 4\n\n");
}

TEST_F(MatrixPrinter, VariantsDifferInWhatTheyShowOfAnUnlabelledColumn) {
    // For a single column without a label, DisplayTsmatds leaves out the column number that the
    // other two print. The table of display also has a wider margin.
    EXPECT_EQ(text(DisplayTsmatds, bare), "\n       -\n  1    1\n  2    2\n\n");
    EXPECT_EQ(text(DisplayOldMatrix, bare), "\n       1\n       -\n  1    1\n  2    2\n\n");
    EXPECT_EQ(text(display_table, bare), "\n        1\n        -\n    1   1\n    2   2\n\n");
}

TEST_F(MatrixPrinter, WidthAndDecimalsFollowValuesAndSettings) {
    // Cuts out the cells of row 1: the text searched for is seven characters long, and the two
    // line ends that close the table are dropped. It fits only DisplayTsmatds, whose margin it
    // spells out.
    const auto cells = [&](const Rows& rows, const tdisplayoptions& options = {}) {
        const std::string table = text(DisplayTsmatds, matrix_of(rows), options);
        const std::size_t start = table.rfind("\n  1   ") + 7;
        return table.substr(start, table.size() - start - 2);
    };
    EXPECT_EQ(cells({{12, 2.5}}), " 12.000  2.500");
    // A table of nothing but zeros keeps its three decimals, although its values are whole.
    EXPECT_EQ(cells({{0, 0}}), " 0.000 0.000");
    // The width has to come from the rounded value: 9.9996 prints as 10.000, which takes six
    // places and not five.
    EXPECT_EQ(cells({{9.9996, 1}}), " 10.000  1.000");
    // Scaled by 100, the second value is 0.000005, which rounds to zero and prints as the text for
    // zero. It is still a fraction, so the 50 beside it keeps three decimals; in the next case
    // both values are whole and lose them.
    EXPECT_EQ(cells({{0.5, 5e-8}}, {.scale = 100, .zero = "."}), " 50.000      .");
    EXPECT_EQ(cells({{0.5, 0}}, {.scale = 100}), " 50  0");
    EXPECT_EQ(cells({{1234, 1}}, {.w = 3}), "1234  1");
    // With nothing but missing cells there is no value to measure, and the column becomes 20 wide.
    EXPECT_EQ(cells({{NA}}), std::string(20, ' '));
    // A negative width is a minimum: 1.0 is padded to five places, while 100.0, five long itself,
    // gets a sixth for the blank before it.
    settings.ColumnWidth = -5;
    settings.Decimals = 1;
    settings.missing_text = "?";
    EXPECT_EQ(cells({{1, NA}}), "  1.0    ?");
    EXPECT_EQ(cells({{100}}), " 100.0");
}

TEST_F(MatrixPrinter, AValueWiderThanItsFieldKeepsABlankBeforeIt) {
    // The cells of the one row, after its number and the blanks that end its label.
    const auto cells = [&](const Rows& rows, const tdisplayoptions& options = {.w = 3}) {
        const std::string table = text(display_table, matrix_of(rows), options);
        const std::size_t start = table.rfind("\n    1  ") + 8;
        return table.substr(start, table.size() - start - 2);
    };
    const std::pair<Rows, std::string> cases[] = {
        {{{5, 12, 6}}, "  5 12  6"},  // values that fit print as they always did
        {{{1234, 5}}, "1234  5"},     // the first value follows the blanks after the label
        {{{5, 123, 6}}, "  5 123  6"}, {{{5, -1234, 123, 6}}, "  5 -1234 123  6"}, {{{NA, 1234}}, "   1234"},
    };
    for (const auto& [rows, expected] : cases) EXPECT_EQ(cells(rows), expected);
    settings.missing_text = "n/a";
    EXPECT_EQ(cells({{5, NA}}), "  5 n/a");
    // A width worked out from the values stops at 20 places, short of a count of 1E30 walks.
    EXPECT_EQ(cells({{1, 1e30f, 2}}, {.w = 0}),
              std::string(19, ' ') + "1 1000000015047466219876688855040" + std::string(19, ' ') + "2");
}

TEST_F(MatrixPrinter, AbsurdDecimalsAndColumnWidthsPrintAsTheDefault) {
    const std::string by_default = text(display_table, labelled);
    const std::string sized = text(DisplayMatrix, labelled, {.w = 0});
    // For decimals 21 is already out of range on either side, and for widths 256. The smallest int
    // is tried because it cannot be negated.
    for (const int absurd : {std::numeric_limits<int>::min(), -21, 21, 2'000'000'000}) {
        settings.Decimals = absurd;
        EXPECT_EQ(text(display_table, labelled), by_default) << absurd;
    }
    settings.Decimals = Settings{}.Decimals;
    for (const int absurd : {std::numeric_limits<int>::min(), -256, 256, 2'000'000'000}) {
        settings.ColumnWidth = absurd;
        EXPECT_EQ(text(display_table, labelled), by_default) << absurd;
        // Width 0 is compared with a table of its own, sized, so that the setting is also tried
        // where the options name a width.
        EXPECT_EQ(text(DisplayMatrix, labelled, {.w = 0}), sized) << absurd;
    }
}

TEST_F(MatrixPrinter, DisplayFollowsTheSelectionAcrossBlocks) {
    labelled.rdsl = {2};
    labelled.cdsl = {3, 1, 2};
    labelled.comments = {"A comment"};
    // Row 2 and the columns in the order 3, 1, 2 are printed. The labels take 10 places and a
    // column 4, so two columns make 18 of the 19 allowed and the third starts a new block. The
    // empty title suppresses "Ties", and the comment comes once, after the last block.
    EXPECT_EQ(text(display_table, labelled, {.pw = 19, .w = 4, .tit = ""}),
              "\n"
              "             3   1\n"
              "             C Émi\n"
              "           --- ---\n"
              "    2  Al    4  -1\n\n"
              "             2\n"
              "             B\n"
              "           ---\n"
              "    2  Al    3\n\n"
              "A comment\n");
    // A page width of 0 breaks the table in the same places as one of 11.
    displaytofile("table.txt", labelled, {.pw = 0});
    EXPECT_EQ(read_log("table.txt"), text(display_table, labelled, {.pw = 11}));
}

TEST_F(MatrixPrinter, NumbersStandUprightInNarrowColumns) {
    tsmat wide(1, 12, 1);
    wide(1, 10) = 7;
    wide.cdsl = {9, 10};
    // Cells of one digit leave no room for "10", so its digits stand above each other with the 9
    // on the lower line. With a width of 3 the number fits and stays on one line.
    EXPECT_EQ(text(DisplayOldMatrix, wide), "\n         1\n       9 0\n       - -\n  1    1 7\n\n");
    EXPECT_THAT(text(DisplayOldMatrix, wide, {.w = 3}), StartsWith("\n        9 10\n"));
}

TEST_F(MatrixPrinter, DisplayDatasetTitlesEachMatrix) {
    tsmat3 stack(1, 1, 2, 4);
    stack(2, 1, 1) = 0.5;
    stack.title = "All";
    stack.mdvn = {"one", "two"};
    // Each matrix works out its own format: the first is all whole, while the 0.5 in the second
    // gives its 1 by 1 table three decimals.
    EXPECT_EQ(text(DisplayDataset, stack),
              "All\n\none\n\n       1\n       -\n    1  4\n\n"
              "\ntwo\n\n           1\n       -----\n    1  0.500\n\n");
    EXPECT_THAT(text(DisplayDataset, labelled), StartsWith("Ties\n\n          1"));
}

TEST_F(MatrixPrinter, BlockedTableDrawsTheGroups) {
    tsmat m = matrix_of({{0, 1, 2}, {3, 0, 4}, {5, 6, 0}});
    m.rdvn = m.cdvn = {"a", "b", "c"};
    const auto blocked = [&](const tivec& rows, const tivec& columns, const tdisplayoptions& options = {}) {
        return printed([&](TextSink& out) { DisplayMatrixBlocked(out, m, rows, columns, options); });
    };
    // The vectors give a block for each row and column. Row 2 is in block 1 and so comes first,
    // before rows 1 and 3; columns 1 and 3 come before column 2. Row 2 therefore reads 3 4 | 0.
    EXPECT_EQ(blocked({2, 1, 2}, {1, 2, 1}),
              "        1 3   2  \n"
              "        a c   b  \n"
              "       --------- \n"
              "  2 b | 3 4 | 0 |\n"
              "      -----------\n"
              "  1 a | 0 2 | 1 |\n"
              "  3 c | 5 0 | 6 |\n"
              "       ----------\n\n\n");
    m.rdvn = m.cdvn = {};
    m.rdsl = {1};
    // Empty vectors mean one block. The margin takes 5 places and a column 4, so two columns fit
    // in 15 and a third would need 17. The block goes on after the break, so its closing bar comes
    // only behind column 3.
    EXPECT_EQ(blocked({}, {}, {.pw = 15, .w = 4, .d = 1}),
              "        1   2\n"
              "     --------\n"
              "  1 |   0 1.0\n"
              "     --------\n\n"
              "        3  \n"
              "     ----- \n"
              "  1 | 2.0 |\n"
              "     ------\n\n\n");
    // A page too narrow for even one column is not broken up at all: the row comes out in one
    // piece.
    EXPECT_THAT(blocked({}, {}, {.pw = 1}), HasSubstr("  1 | 0 1 2 |\n"));
    // Two block numbers for three columns are refused.
    EXPECT_THROW(blocked({}, {1, 2}), Error);
}

}  // namespace
}  // namespace kovalt::test

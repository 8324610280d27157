/*
 * Compares the tables that display prints for the older matrix type, smatrix, with exact text.
 * Width and decimals are given in each call, so the layout depends on the options and on the
 * selected rows and columns.
 */
#include "dataset/older_matrix.h"
#include "report/matrix_printer.h"
#include "support/logs.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(OlderDisplay, NumbersEveryRowAndColumnAndBreaksBlocksByThePage) {
    auto m = matrix_of<smatrix>({{1, 2.5, NA}, {0, 10, 3}});
    m.rdvn = {"a", "bb"};
    m.title = "T";
    m.comments = {"note"};
    // The one decimal applies to whole values too, so 10 prints as 10.0; the missing cell is
    // blank.
    EXPECT_EQ(printed([&](TextSink& out) { display(out, m, {.pw = 80, .w = 6, .d = 1}); }),
              "\nT\n\n"
              "               1     2     3\n"
              "           ----- ----- -----\n"
              "    1   a    1.0   2.5      \n"
              "    2  bb    0.0  10.0   3.0\n"
              "\nnote\n");
    m.rdsl = {2};
    m.cdsl = {3, 1};
    // A page of 5 cannot hold even one column of 6, yet each block still gets one. Columns follow
    // the selection, 3 before 1.
    EXPECT_EQ(printed([&](TextSink& out) { display(out, m, {.pw = 5, .w = 6, .d = 1}); }),
              "\nT\n\n"
              "               3\n"
              "           -----\n"
              "    2  bb    3.0\n\n"
              "               1\n"
              "           -----\n"
              "    2  bb    0.0\n"
              "\nnote\n");
}

TEST(OlderDisplay, ColumnNumbersWiderThanTheCellsStandUpright) {
    const smatrix m(1, 12, 1);
    // One of the two places is the gap, which leaves one digit, so 10 to 12 are written downwards.
    // With a width of 3 they fit on one line.
    EXPECT_EQ(printed([&](TextSink& out) { display(out, m, {.pw = 80, .w = 2, .d = 0}); }),
              "\n"
              "                          1 1 1\n"
              "        1 2 3 4 5 6 7 8 9 0 1 2\n"
              "        - - - - - - - - - - - -\n"
              "    1   1 1 1 1 1 1 1 1 1 1 1 1\n\n");
    EXPECT_EQ(printed([&](TextSink& out) { display(out, m, {.pw = 80, .w = 3, .d = 0}); }),
              "\n"
              "         1  2  3  4  5  6  7  8  9 10 11 12\n"
              "        -- -- -- -- -- -- -- -- -- -- -- --\n"
              "    1    1  1  1  1  1  1  1  1  1  1  1  1\n\n");
}

}  // namespace
}  // namespace kovalt::test

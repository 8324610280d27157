/*
 * Checks the form that turns matrices into a list with one row per chosen cell, holding the row
 * number, the column number and the cell's value in each matrix of the stack. The tests vary the
 * part of the matrix, the diagonal, the shape and the size. The diagonal is left out unless a
 * script says otherwise.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class MatrixToVector : public CommandTest {};

TEST_F(MatrixToVector, ListsTheChosenCellsOfEveryMatrixRowByRow) {
    write_stack("net", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}},
                {.rows = {"a", "b", "c"}, .matrices = {"m1", "m2"}});
    // Three cells lie above the diagonal. For a-c the list holds row 1, column 3, then 3 from m1
    // and 1 from m2.
    play("command MatrixtoVector1Click\nset InputFn = net\nset Values = Upperhalf only\nok");
    const tsmat upper = read_dataset("net-vec");
    EXPECT_EQ(texts_of(upper.cdvn), (Texts{"row", "col", "m1", "m2"}));
    EXPECT_EQ(texts_of(upper.rdvn), (Texts{"a-b", "a-c", "b-c"}));
    EXPECT_TRUE(has_cells(upper, {{1, 2, 2, 0}, {1, 3, 3, 1}, {2, 3, 6, 0}}));

    // The input is still net from the play before. With the diagonal counted, the lower half has 1
    // + 2 + 3 = 6 cells.
    play("command MatrixtoVector1Click\nset ExcludeDiagonals = off\nset Values = Lowerhalf only\nok");
    EXPECT_EQ(texts_of(read_dataset("net-vec").rdvn), (Texts{"a-a", "b-a", "b-b", "c-a", "c-b", "c-c"}));
}

TEST_F(MatrixToVector, PrintsTheListUnlessItIsLarge) {
    write_dataset("small", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const Transcript t = play("command MatrixtoVector1Click\nset InputFn = small\nok");
    const tsmat whole = read_dataset("small-vec");
    EXPECT_EQ(texts_of(whole.rdvn), (Texts{"1-2", "1-3", "2-1", "2-3", "3-1", "3-2"}));
    EXPECT_TRUE(has_cells(whole, {{1, 2, 2}, {1, 3, 3}, {2, 1, 4}, {2, 3, 6}, {3, 1, 7}, {3, 2, 8}}));
    EXPECT_THAT(t.log(), HasSubstr("    1 1-2 1 2 2 \n    2 1-3 1 3 3 \n    3 2-1 2 1 4 \n    4 2-3 2 3 6 \n"
                                   "    5 3-1 3 1 7 \n    6 3-2 3 2 8 \n\n6 rows, 3 columns, 1 levels."));

    // 300 by 300 cells give 90000 rows; the dataset is saved in full though the log omits the
    // listing.
    write_dataset("large", std::vector(300, std::vector<double>(300, 1)));
    const Transcript large = play("command MatrixtoVector1Click\nset InputFn = large\nset ExcludeDiagonals = off\nok");
    EXPECT_EQ(read_dataset("large-vec").nr(), 90000);
    EXPECT_THAT(large.log(), HasSubstr("large-vec)\n\nTextual output suppressed due to size.\n\n---"));
}

TEST_F(MatrixToVector, ANonSquareMatrixKeepsItsDiagonalAndItsLowerHalfStopsAtTheLastColumn) {
    // All 2 × 3 = 6 cells are listed although the diagonal is excluded by default. In tall, row 3
    // ends at column 2, which gives 1 + 2 + 2 = 5 cells.
    write_dataset("wide", {{1, 2, 3}, {4, 5, 6}});
    write_dataset("tall", {{1, 2}, {3, 4}, {5, 6}});
    play("command MatrixtoVector1Click\nset InputFn = wide\nset Values = Whole matrix\nok");
    EXPECT_EQ(read_dataset("wide-vec").nr(), 6);
    play("command MatrixtoVector1Click\nset InputFn = tall\nset Values = Lowerhalf only\nok");
    EXPECT_TRUE(has_cells(read_dataset("tall-vec"), {{1, 1, 1}, {2, 1, 3}, {2, 2, 4}, {3, 1, 5}, {3, 2, 6}}));
}

}  // namespace
}  // namespace kovalt::test

/*
 * Tests two forms of the univariate statistics command, and a test bed that computes weighted
 * statistics. The fixture saves a square matrix, a wide one with missing cells and a stack of
 * three matrices, since the shape decides whether the diagonal counts and how the result is laid
 * out. Expected values are small enough to work out by hand from the constructor.
 */
#include "analysis/hypotheses/statistics/commands.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class UnivariateCommand : public CommandTest {
protected:
    UnivariateCommand() {
        write_dataset("sq", {{9, 1, 2}, {3, 9, 4}, {5, 6, 9}});
        write_dataset("wide", {{1, 2, 3, 4}, {5, 6, 7, 8}, {NA, NA, 1, 2}});
        write_stack("pair", {{{1, 2}, {3, 4}}, {{5, NA}, {7, 8}}, {{0, 2}, {NA, 1}}},
                    {.matrices = {"One", "Two", "Three"}});
    }
};

TEST_F(UnivariateCommand, TheOlderFormLeavesOutTheDiagonalOfSquareMatricesOnly) {
    play("command Univariate1Click\nset InputFn = sq\nok");
    const tsmat columns = read_dataset("sq-Uni");
    // Labels are counted from 0 and matrix rows from 1, so label 9 belongs to row 10, which is
    // read below.
    EXPECT_EQ(texts_of(columns.rdvn)[9], "N of Obs");
    // Column 1 without its diagonal cell: 3 and 5.
    EXPECT_EQ(columns(3, 1), 8);
    EXPECT_EQ(columns(10, 1), 2);
    const Transcript wide = play("command Univariate1Click\nset InputFn = wide\nset WhichDim = r\nok");
    EXPECT_THAT(wide.log(), HasSubstr("Diagonal valid?                         YES\n"));
    // By rows, the result has one row for each of the three input rows.
    EXPECT_EQ(read_dataset("wide-Uni").nr(), 3);
    const Transcript stack = play("command Univariate1Click\nset InputFn = pair\nok");
    EXPECT_THAT(stack.log(), AllOf(HasSubstr("Matrix: One"), HasSubstr("Matrix: Three")));
    // A stack gives a table for each matrix, saved together as a stack.
    EXPECT_EQ(read_stack("pair-Uni").size(), 3u);
}

TEST_F(UnivariateCommand, TheNewerFormComputesTheChosenStatistics) {
    play(
        "command Univariatestatistics1Click\nset InputFn = wide\nset Dimension = Columns\nset WhichStats = Sum|N of "
        "Obs\n"
        "set OutputFn = cols\nok");
    const tsmat columns = read_dataset("cols");
    // The statistics come in the command's own order and under its own labels, not in the order or
    // wording of the request.
    EXPECT_EQ(texts_of(columns.rdvn), (Texts{"Observations", "Sum"}));
    // Missing cells are skipped: column 1 has 1 and 5, so 2 observations and a sum of 6.
    EXPECT_TRUE(has_cells(columns, {{2, 2, 3, 3}, {6, 8, 11, 14}}));

    play(
        "command Univariatestatistics1Click\nset InputFn = pair\nset Dimension = Cells (for multi-layered datasets)\n"
        "set OutputFn = cells\nok");
    const std::vector<Rows> cells = read_stack("cells");
    // With no statistics named, four are saved, each as a matrix of the input's shape.
    ASSERT_EQ(cells.size(), 4u);
    // The maximum first; cell (1, 2) is missing in one of the three matrices.
    EXPECT_EQ(cells[0], (Rows{{5, 2}, {7, 8}}));
    // Cell (1, 2) holds 2, missing and 2; the gap is passed over and 4 is their sum.
    EXPECT_EQ(cells[1][0][1], 4);

    play(
        "command Univariatestatistics1Click\nset InputFn = pair\nget Dimension\nset Dimension = "
        "Levels/Layers/Matrices\n"
        "set WhichStats = Average\nset OutputFn = levels\nok");
    // The diagonal is left out of these square matrices.
    EXPECT_TRUE(has_cells(read_dataset("levels"), {{2.5, 7, 2}}));
}

TEST_F(UnivariateCommand, TheTestBedWeighsTheFirstColumnByTheSecond) {
    write_dataset("weights", {{1, 2}, {3, 0}});
    const Transcript t = play(ShowTestBed, "set InputFn = weights\nok");
    // Weighted, the mean is (1*2 + 3*0) / 2 = 1; unweighted it is (1 + 3) / 2 = 2. The pattern
    // needs them in that order.
    EXPECT_THAT(t.log(), ContainsRegex("Mean +1\\.000(.|\n)*Mean +2\\.000"));
}

}  // namespace
}  // namespace kovalt::test

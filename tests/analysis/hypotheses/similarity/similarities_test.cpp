/*
 * Tests the similarity command and the alpha computed from its matrix. Scripts choose a measure
 * and whether columns, rows or whole matrices are compared; the tests then read the saved matrix
 * under its default or given name. Much of the checking concerns which cells take part: missing
 * values, and the diagonal of square data, which counts only on request.
 */
#include "analysis/hypotheses/similarity/similarities.h"

#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(CronbachAlpha, StandsForTheMeanSimilarityBelowTheDiagonal) {
    // m = (0.2 + 0.4 + 0.6) / 3 = 0.4; alpha = 3 * 0.4 / (2 * 0.4 + 1).
    EXPECT_NEAR(cronbach_alpha(matrix_of({{1, 0.2, 0.4}, {0.2, 1, 0.6}, {0.4, 0.6, 1}})), 1.2 / 1.8, 1e-6);
    // The missing pair leaves the mean but not the count of items: m = (0.4 + 0.6) / 2 = 0.5, and
    // alpha = 3 * 0.5 / (2 * 0.5 + 1).
    EXPECT_NEAR(cronbach_alpha(matrix_of({{1, NA, 0.4}, {NA, 1, 0.6}, {0.4, 0.6, 1}})), 1.5 / 2, 1e-6);
}

class SimilaritiesCommand : public CommandTest {
protected:
    SimilaritiesCommand() {
        write_dataset("people", {{1, 2, 0}, {2, 4, 1}, {3, 6, 1}, {4, 9, 0}},
                      {{"Ann", "Bob", "Cy", "Di"}, {"Age", "Height", "Votes"}});
    }

    // Takes script lines without a final newline, and places them after the input is chosen and
    // before the dialog is accepted.
    Transcript similarities(const std::string& lines) {
        return play("command Similarities1Click\nset InputFn = people\n" + lines + "\nok");
    }
};

TEST_F(SimilaritiesCommand, ComparesColumnsRowsOrMatrices) {
    const Transcript columns = similarities("set WhichMeasure = Cross-Products");
    EXPECT_THAT(columns.log(), HasSubstr("Measure:                                CROSS-PRODUCTS\n"
                                         "Variables are:                          COLUMNS\n"
                                         "Input dataset:"));
    const tsmat by_columns = read_dataset("people-Sim");
    // Age with Height, for example, is 1*2 + 2*4 + 3*6 + 4*9 = 64.
    EXPECT_TRUE(has_cells(by_columns, {{30, 64, 5}, {64, 137, 10}, {5, 10, 2}}));
    EXPECT_EQ(texts_of(by_columns.cdvn), (Texts{"Age", "Height", "Votes"}));
    EXPECT_EQ(by_columns.title, "Similarity Matrix");
    // The mean below the diagonal is (64 + 5 + 10) / 3 = 79 / 3, put into the alpha formula for
    // three items.
    EXPECT_THAT(columns.log(),
                HasSubstr(fmt::format("Cronbach's Alpha = {:.3f}", 3 * (79 / 3.) / (2 * (79 / 3.) + 1))));
    EXPECT_EQ(settings.LastDataset, "people-Sim");

    similarities("set RowCols = r\nset WhichMeasure = Hamming-sim\nset Output = rows");
    // Counts the columns in which two rows agree: Ann and Di share only their 0 in Votes, giving
    // 1, and a row agrees with itself in all 3.
    EXPECT_TRUE(has_cells(read_dataset("rows"), {{3, 0, 0, 1}, {0, 3, 1, 0}, {0, 1, 3, 0}, {1, 0, 0, 3}}));

    write_stack("pair", {{{0, 1}, {1, 0}}, {{0, 2}, {2, 0}}, {{5, 0}, {0, 5}}}, {.matrices = {"A", "B", "C"}});
    const Transcript matrices = play(
        "command Similarities1Click\nset InputFn = pair\nset RowCols = Matrices (levels)\n"
        "set WhichMeasure = Correlation\nok");
    EXPECT_THAT(matrices.log(), HasSubstr("Diagonal:                               TREATED AS MISSING\n"));
    const tsmat by_matrices = read_dataset("pair-Sim");
    // Without the diagonal each matrix is constant (1 1, 2 2 and 0 0), and such pairs are expected
    // to give 1. With the diagonal counted, A and C would give -1.
    EXPECT_TRUE(has_cells(by_matrices, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
    EXPECT_EQ(texts_of(by_matrices.rdvn), (Texts{"A", "B", "C"}));
}

TEST_F(SimilaritiesCommand, AnExcludedDiagonalLeavesBothDiagonalCellsOfAPairOut) {
    write_dataset("net", {{9, 1, 2}, {1, 9, 3}, {2, 3, 9}});
    play("command Similarities1Click\nset InputFn = net\nset WhichMeasure = Avg Cross-Products\nok");
    // Columns 1 and 2 share row 3 alone, and columns 1 and 3 row 2; column 1 with itself has rows 2 and 3.
    EXPECT_TRUE(has_cells(read_dataset("net-Sim"), {{2.5, 6, 3}, {6, 5, 2}, {3, 2, 6.5}}));
    play(
        "command Similarities1Click\nset InputFn = net\nset WhichMeasure = Avg Cross-Products\nset Diagonal = Yes\nok");
    // With the diagonal counted, all three rows serve: 9*1 + 1*9 + 2*3 = 24, over 3.
    EXPECT_NEAR(read_dataset("net-Sim")(1, 2), (9 + 9 + 6) / 3., 1e-5);
    // An answer that is neither yes nor no is said, and the diagonal is left out.
    const Transcript t = play(
        "command Similarities1Click\nset InputFn = net\nset WhichMeasure = Avg Cross-Products\nset Diagonal = "
        "perhaps\nok");
    EXPECT_THAT(t.messages, ElementsAre("Warning: perhaps is not a boolean. Default selected."));
    EXPECT_NEAR(read_dataset("net-Sim")(1, 2), 6, 1e-5);
}

TEST_F(SimilaritiesCommand, AMeasureOutsideTheListDoesNothing) {
    const Transcript t = similarities("set WhichMeasure = Spearman");
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_THAT(t.messages, IsEmpty());
    // The proposed output keeps the folder and drops the extension before adding its suffix; with
    // no ok in the script, only the proposal is read.
    const Transcript proposed = play("command Similarities1Click\nset InputFn = sub/people.##h\nget Output");
    EXPECT_THAT(proposed.values, ElementsAre("sub/people-Sim"));
}

}  // namespace
}  // namespace kovalt::test

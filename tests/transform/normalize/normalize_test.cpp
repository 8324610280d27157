/*
 * Checks normalizing first as a function on matrices in memory and then through the
 * Normalize1Click command, together with the Collapse1Click command that merges rows and columns
 * into blocks. The helper normalized() works on its own copy and returns the cells, while the
 * command tests write a dataset, play a script and read the saved output back. Bad settings come
 * in two kinds here: an unknown word stops the run with one message, whereas a number that does
 * not convert is reported and the run continues.
 */
#include "transform/normalize/normalize.h"

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

Rows normalized(Rows cells, NormalizeOptions options) {
    tsmat m = matrix_of(cells);
    normalize(m, options);
    return rows_of(m);
}

TEST(Normalize, RowsColumnsAndTheWholeMatrix) {
    using enum NormalizeMethod;
    using D = NormalizeDimension;
    // The first row sums to 4, which gives 1/4, 1/4 and 2/4. The second sums to 0, so its cells
    // become missing instead of being divided by zero.
    EXPECT_EQ(normalized({{1, 1, 2}, {0, 0, 0}}, {.dimension = D::rows, .method = marginal}),
              (Rows{{0.25, 0.25, 0.5}, {NA, NA, NA}}));
    // The column means are 3 and 5, so the first row becomes 1 - 3 and 3 - 5, and the second 5 - 3
    // and 7 - 5.
    EXPECT_EQ(normalized({{1, 3}, {5, 7}}, {.dimension = D::columns, .method = mean}), (Rows{{-2, -2}, {2, 2}}));
    EXPECT_EQ(normalized({{2, 4}}, {.dimension = D::rows, .method = maximum}), (Rows{{0.5, 1}}));
    // With the diagonal invalid the mean is that of 3 and 5 alone, which is 4. The diagonal cells
    // themselves come out missing.
    EXPECT_EQ(normalized({{1, 3}, {5, 7}}, {.dimension = D::matrix, .method = mean, .diagonal_valid = false}),
              (Rows{{NA, -1}, {1, NA}}));
    // The empty third column gives 0 here, unlike the empty row under marginal, which gives
    // missing cells.
    EXPECT_EQ(normalized({{2, 2, 0}, {2, 2, 0}}, {.dimension = D::rows, .method = correspondence}),
              (Rows{{0.5, 0.5, 0}, {0.5, 0.5, 0}}));
}

TEST(Normalize, BothMeetsRowAndColumnTargets) {
    tsmat m = matrix_of({{1, 2, 3, 4}, {4, 3, 2, 1}});
    // Two rows that each sum to 1 make a total of 2, which spread over four columns is 0.5 each.
    // The sums are checked more loosely than the tolerance asked for, since the passes only
    // approach the targets.
    EXPECT_TRUE(normalize(m, {.dimension = NormalizeDimension::both, .tolerance = 1e-5}));
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(m(i, 1) + m(i, 2) + m(i, 3) + m(i, 4), 1, 1e-4);
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(m(1, j) + m(2, j), 0.5, 1e-4);
    // With no passes allowed the targets cannot be met, and the false result is how a caller
    // learns that.
    tsmat again = matrix_of({{1, 2}, {3, 9}});
    EXPECT_FALSE(normalize(again, {.dimension = NormalizeDimension::both, .max_iterations = 0}));
}

class NormalizeCommands : public CommandTest {};

TEST_F(NormalizeCommands, NormalizeRefusesWholeMatrixCorrespondenceAndUnknownWords) {
    write_dataset("net", Rows{{1, 1, 2}, {2, 2, 4}});
    play("command Normalize1Click\nset InputFn = net\nset WhichDims = Rows\nok");
    // No method is set, and the result is that of dividing by the row sums: 2, 2, 4 over 8 matches
    // 1, 1, 2 over 4.
    EXPECT_EQ(read_stack("net-Normed")[0], (Rows{{0.25, 0.25, 0.5}, {0.25, 0.25, 0.5}}));
    const std::pair<std::string, std::string> cases[] = {
        {"set WhichDims = Matrix\nset StdMethod = Correspondence", "not the whole matrix"},
        {"set WhichDims = Diagonal", "no dimension"},
        {"set StdMethod = Range", "no standardising criterion"},
    };
    for (const auto& [settings, message] : cases) {
        EXPECT_THAT(play("command Normalize1Click\nset InputFn = net\n" + settings + "\nok").messages,
                    ElementsAre(HasSubstr(message)))
            << settings;
    }
}

TEST_F(NormalizeCommands, ANumberThatDoesNotConvertIsSaidAndTakesItsDefault) {
    // A missing zero constant leaves every zero cell missing; no passes leave Both unconverged.
    write_dataset("net", Rows{{1, 0}, {1, 1}});
    const Transcript zeros =
        play("command Normalize1Click\nset InputFn = net\nset WhichDims = Rows\nset Zeros = none\nok");
    EXPECT_THAT(zeros.messages, ElementsAre("Not a valid floating point value: none"));
    EXPECT_EQ(read_stack("net-Normed")[0], (Rows{{1, NA}, {0.5, 0.5}}));
    const Transcript passes =
        play("command Normalize1Click\nset InputFn = net\nset WhichDims = Both\nset MaxIt = x\nok");
    // Contains leaves room for further messages, as the run goes on after this one and may report
    // more.
    EXPECT_THAT(passes.messages, testing::Contains("Not a valid small integer: x"));
    EXPECT_THAT(passes.logs, testing::Not(testing::IsEmpty()));
}

TEST_F(NormalizeCommands, CollapseSumsBlocksAndLabelsWhatMoved) {
    write_dataset("net", Rows{{0, 1, 2, 3}, {4, 0, 5, 6}, {7, 8, 0, 9}, {1, 2, 3, 0}});
    // NODES merges rows and columns alike, ROWS only rows, and the part that starts with an
    // asterisk has no effect on the blocks.
    const Transcript t = play("command Collapse1Click\nset InputFn = net\nset Input = NODES 1 2|* note|ROWS 4\nok");
    EXPECT_THAT(t.log(), HasSubstr("Nodes 1 2\nRows 4\n"));
    // Listed blocks come first and the untouched rows and columns follow. Rows 1 and 2 add up to
    // 4, 1, 7, 9, and joining the first two columns gives 5, 7, 9. Row 4 then stands before row 3.
    EXPECT_EQ(read_stack("Collapse")[0], (Rows{{5, 7, 9}, {3, 3, 0}, {15, 0, 9}}));
    const tsmat collapsed = read_dataset("Collapse");
    EXPECT_EQ(texts_of(collapsed.rdvn), (Texts{"B1", "R4", "R3"}));
    EXPECT_EQ(texts_of(collapsed.cdvn), (Texts{"B1", "C3", "C4"}));

    // As many blocks as rows, yet row 3 moved first: the labels follow the blocks.
    play("command Collapse1Click\nset InputFn = net\nset Input = ROWS 3\nset AggMethod = Maximum\nok");
    EXPECT_EQ(texts_of(read_dataset("Collapse").rdvn), (Texts{"R3", "R1", "R2", "R4"}));

    const std::pair<std::string, std::string> refused[] = {
        {"MATRICES 1", "Matrices cannot be collapsed"},
        {"ROWS 1 7", "The list of rows names 7, but there are 4 rows."},
    };
    for (const auto& [instruction, message] : refused) {
        EXPECT_THAT(play("command Collapse1Click\nset InputFn = net\nset Input = " + instruction + "\nok").messages,
                    ElementsAre(HasSubstr(message)));
    }
}

}  // namespace
}  // namespace kovalt::test

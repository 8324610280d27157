/*
 * Plays scripts of two commands: one summarises the cells within a dataset by a chosen break-out,
 * the other combines several datasets cell by cell. Each test writes its inputs, plays a script
 * and reads the result under the default or the given output name. Settings last from one command
 * to the next within a test, so later scripts state only what changes. The two commands differ on
 * missing cells: the first skips them, the second lets them make the result missing.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Aggregations : public CommandTest {};

TEST_F(Aggregations, BreaksOutAMatrixByRowsOrColumnsWithTheirLabels) {
    write_dataset("net", {{1, 2, 4}, {-1, 3, NA}, {0, 5, 6}}, {{"a", "b", "c"}});
    Transcript t = play(R"(
        command Aggregations1Click
        set InputFn = net
        set pOperation = Average
        ok)");
    tsmat out = read_dataset("net-wda");
    EXPECT_EQ(texts_of(out.rdvn), (Texts{"a", "b", "c"}));
    EXPECT_EQ(texts_of(out.cdvn), (Texts{"Average"}));
    // The diagonal is left out unless asked for, and missing cells are skipped: a gives (2 + 4) /
    // 2 = 3, b has only its -1 left, and c gives (0 + 5) / 2 = 2.5.
    EXPECT_TRUE(has_cells(out, {{3}, {-1}, {2.5}}));
    EXPECT_THAT(t.log(), HasSubstr("Results saved as dataset "));

    t = play(R"(
        command Aggregations1Click
        set WhichDim = #2
        set Diagonal = Yes
        set pOperation = Maximum
        ok
        command Aggregations1Click
        set WhichDim = #0
        set pOperation = Std Deviation
        ok)");
    // The eight valid cells, diagonal included, have the mean 2.5 and the variance 42 / 8.
    EXPECT_THAT(t.logs.at(1), HasSubstr("Aggregate value is: 2.291288\n"));
    out = read_dataset("net-wda");
    // With one value for the whole matrix there is no row label to carry over, so the dataset's
    // name labels the row.
    EXPECT_EQ(texts_of(out.rdvn), (Texts{"net"}));
    EXPECT_EQ(texts_of(out.cdvn), (Texts{"StdDev"}));
}

TEST_F(Aggregations, AStackIsSummarisedAcrossItsMatrices) {
    write_stack("waves", {{{1, 2}, {3, 4}}, {{5, NA}, {7, 8}}}, {.matrices = {"w1", "w2"}});
    play(R"(
        command Aggregations1Click
        set InputFn = waves
        set Diagonal = Yes
        ok)");
    // Each cell is summed over the two matrices: 1 + 5 = 6, and 2 with a missing partner stays 2.
    EXPECT_TRUE(has_cells(read_dataset("waves-wda"), {{6, 2}, {10, 12}}));
    play(R"(
        command Aggregations1Click
        set WhichDim = #5
        set Diagonal = No
        ok)");
    const tsmat out = read_dataset("waves-wda");
    EXPECT_EQ(texts_of(out.cdvn), (Texts{"w1", "w2"}));
    // Rows are now crossed with matrices. Without the diagonal, row 1 of w2 has only its missing
    // cell left, and the sum of nothing is 0.
    EXPECT_TRUE(has_cells(out, {{2, 0}, {3, 7}}));
}

TEST_F(Aggregations, RefusesATypedOperationAndAnInputWithoutBreakOuts) {
    write_dataset("net", {{1}});
    // The refused first ok leaves the command open, so the script goes on setting values without
    // calling it again.
    const Transcript t = play(R"(
        command Aggregations1Click
        set InputFn = nowhere
        ok
        set InputFn = net
        set pOperation = Median
        ok)");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("break out"), "Median is not an arithmetic operation."));
    EXPECT_FALSE(HeaderFileExists("net-wda"));
}

TEST_F(Aggregations, AnInputWithoutRowsOrColumnsGivesASummaryOfItsShape) {
    tsmat no_rows, no_columns;
    no_rows.allocsize(0, 3);
    no_columns.allocsize(2, 0);
    write_dataset("none", no_rows, {.columns = {"x", "y", "z"}});
    write_dataset("bare", no_columns, {{"a", "b"}});
    write_stack("void", {{}, {}, {}}, {.matrices = {"w1", "w2", "w3"}});
    // A sum of no cells is 0, any other summary of them is missing.
    const std::tuple<std::string, int, std::string, int, int, Rows> cases[] = {
        {"none", 0, "Sum", 1, 1, {{0}}},
        {"none", 0, "Average", 1, 1, {{NA}}},
        {"none", 1, "Sum", 0, 1, {}},
        {"none", 2, "Sum", 1, 3, {{0, 0, 0}}},
        {"none", 2, "Maximum", 1, 3, {{NA, NA, NA}}},
        {"bare", 0, "Std Deviation", 1, 1, {{NA}}},
        {"bare", 1, "Sum", 2, 1, {{0}, {0}}},
        {"bare", 2, "Minimum", 1, 0, {}},
        {"void", 0, "Sum", 1, 1, {{0}}},
        {"void", 3, "Average", 3, 1, {{NA}, {NA}, {NA}}},
        {"void", 4, "Sum", 0, 0, {}},
        {"void", 6, "Sum", 0, 3, {}},
    };
    for (const auto& [input, breakout, operation, rows, columns, cells] : cases) {
        SCOPED_TRACE(fmt::format("{} by #{}, {}", input, breakout, operation));
        // A fixed output name is set because the default follows the input; each case then
        // overwrites the result before it.
        const Transcript t = play(fmt::format(R"(
            command Aggregations1Click
            set InputFn = {}
            set WhichDim = #{}
            set pOperation = {}
            set Output = out
            ok)",
                                              input, breakout, operation));
        EXPECT_THAT(t.messages, IsEmpty());
        const tsmat out = read_dataset("out");
        EXPECT_EQ(out.nr(), rows);
        EXPECT_EQ(out.nc(), columns);
        // An empty list of rows cannot tell 0 x 3 from 1 x 0, so for such results the two size
        // checks above stand alone.
        if (!cells.empty()) {
            EXPECT_TRUE(has_cells(out, cells));
        }
    }
    EXPECT_EQ(texts_of(read_dataset("out").rdvn), (Texts{}));
}

class BetweenDatasets : public CommandTest {};

TEST_F(BetweenDatasets, CombinesDatasetsCellByCell) {
    write_dataset("a", {{1, 1}, {NA, 9}});
    write_dataset("b", {{2, -3}, {1, 9}});
    write_dataset("c", {{6, 0}, {1, 9}});
    // The dataset nowhere is skipped with a warning and the other three are still combined: 1 + 2
    // + 6 = 9. One missing cell makes the result missing for every operation, even though b and c
    // both hold 1 there.
    const std::tuple<std::string, Rows> cases[] = {
        {"Sum", {{9, -2}, {NA, 27}}},
        {"Average", {{3, -2.0 / 3}, {NA, 9}}},
        {"Minimum", {{1, -3}, {NA, 9}}},
        {"Maximum", {{6, 1}, {NA, 9}}},
        {"Elementwise multiplication", {{12, 0}, {NA, 729}}},
    };
    for (const auto& [operation, expected] : cases) {
        const Transcript t = play(fmt::format(R"(
            command Betweendatasets1Click
            set Memo1 = a|b|nowhere|c
            set pOperation = {}
            ok)",
                                              operation));
        EXPECT_THAT(t.log(), HasSubstr("WARNING: Dataset nowhere does not exist"));
        EXPECT_TRUE(has_cells(read_dataset("bda-" + operation), expected)) << operation;
    }
}

TEST_F(BetweenDatasets, KeepsTheFirstDiagonalAndDichotomizes) {
    write_dataset("a", {{1, 1}, {0, 9}});
    write_dataset("b", {{2, -3}, {1, 9}});
    play(R"(
        command Betweendatasets1Click
        set Memo1 = a|b
        set pdiagonal = on
        set pBooleanMath = on
        ok)");
    // Off the diagonal the sums are 1 - 3 = -2 and 0 + 1 = 1, which become 0 and 1: a negative sum
    // counts as no tie.
    EXPECT_TRUE(has_cells(read_dataset("bda-Sum"), {{1, 0}, {1, 1}}));

    write_dataset("small", {{1}});
    const Transcript t = play(R"(
        command Betweendatasets1Click
        set Memo1 = a|small
        set pOutputfn = never
        ok
        command Betweendatasets1Click
        set pOperation = Median
        ok)");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: Matrices are not the same size.", "Median is not a function."));
    EXPECT_FALSE(HeaderFileExists("never"));
}

}  // namespace
}  // namespace kovalt::test

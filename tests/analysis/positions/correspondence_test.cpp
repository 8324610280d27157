/*
 * Runs the correspondence analysis command through scripted dialogs and checks what it logs,
 * saves, draws and refuses. Each test first writes its input table, then plays a script that names
 * it, and reads back the datasets the command saved under fixed names. Those names are reused by a
 * later run, so a result needed for comparison has to be read before the next run.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/charts.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The table is positive definite as well as symmetric (leading minors 4, 15 and 44), so rows and
// columns get the same scores with the same sign, not mirrored ones.
const Rows symmetric_table = {{4, 1, 1}, {1, 4, 2}, {1, 2, 4}};

class Correspondence : public CommandTest {
protected:
    // Options go after the input name and before ok, one "set" per line, so several are joined by
    // newlines.
    Transcript correspondence(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command Correspondence1Click\nset InputFn = {}\n{}\nok", input, options));
    }
};

TEST_F(Correspondence, ASymmetricTableHasEqualRowAndColumnScores) {
    write_dataset("table", symmetric_table);
    const Transcript t = correspondence("table", "set Reconstruct = Yes\nset NoFactors = 2");
    EXPECT_THAT(t.log(), HasSubstr("Method:                                 Principal Coordinates\n"));
    EXPECT_THAT(t.log(), HasSubstr("   Minimum    Maximum     Sum     # of cells   density \n"));
    EXPECT_THAT(t.log(), HasSubstr("Matrix rank is 2\n"));
    // Two factors rebuild the table: the trivial one is its expected part.
    EXPECT_THAT(t.log(), HasSubstr("    2100.000     1.000         0.0\n"));
    EXPECT_TRUE(has_cells(read_dataset("CorrespondenceRecon"), symmetric_table, 1e-4));
    const tsmat rows = read_dataset("CorrespondenceRScores"), columns = read_dataset("CorrespondenceCScores");
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(rows(i, 1), columns(i, 1), 1e-5);
    const tsmat combined = read_dataset("CorrespondenceRCScores");
    // Three row points and three column points are stacked in one dataset, hence six.
    EXPECT_EQ(combined.nr(), 6);
    EXPECT_THAT(t.windows, ElementsAre(" Scatter Plot Viewer"));
    // This script holds no command: it reads the chart of the window left by the run above.
    EXPECT_EQ(play("get Chart1").points, chart_points_of(combined));
}

TEST_F(Correspondence, TheTrivialFactorKeptHasValueOneAndUnitCoordinates) {
    write_dataset("table", symmetric_table);
    correspondence("table", "set KeepTrivial = Yes");
    // The trivial factor reflects only the row and column totals, so its value is 1 and its scores
    // are all equal whatever the counts are.
    EXPECT_NEAR(read_dataset("CorrespondenceEigen")(1, 1), 1, 1e-5);
    const tsmat rows = read_dataset("CorrespondenceRScores");
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(rows(i, 1), 1, 1e-4);
}

TEST_F(Correspondence, CarrollGreenSchafferTransformsTheValues) {
    write_dataset("table", symmetric_table);
    correspondence("table", "set HowToScale = Axes");
    // Read before the second run, which saves its values under the same name.
    const tsmat plain = read_dataset("CorrespondenceEigen");
    correspondence("table", "set HowToScale = CGS");
    const tsmat transformed = read_dataset("CorrespondenceEigen");
    // A plain value of 0.5, for example, must become the root of 0.75, about 0.866.
    for (int l = 1; l <= plain.nr(); ++l) EXPECT_NEAR(transformed(l, 1), std::sqrt((plain(l, 1) + 1) / 2), 1e-5);
    // A text that is no item is read by its keyword.
    EXPECT_THAT(correspondence("table", "set HowToScale = WTD OPTIMAL").log(), HasSubstr("Weighted Optimal Scores"));
    EXPECT_THAT(correspondence("table", "set HowToScale = sideways").logs, IsEmpty());
}

TEST_F(Correspondence, RefusalsSaveNothing) {
    write_dataset("wide", {{1, 2, 3}, {3, 2, 1}});
    write_dataset("negative", {{-1, -2}, {-3, -1}});
    write_dataset("empty", {{NA, NA}, {NA, NA}});
    // The cells sum to 18, so this table passes the check of the sum and reaches the one for
    // negative cells; "negative" sums to -7 and stops at the former.
    write_dataset("signed", {{4, -1, 1}, {1, 4, 2}, {1, 2, 4}});
    const std::pair<std::string, std::string> cases[] = {
        {"wide", "Please run Data|Transpose first."},
        {"negative", "ERROR: Matrix sum is not positive."},
        {"signed", "ERROR: signed has a negative cell, -1; correspondence analysis needs a table of counts"},
        {"empty", "ERROR: No non-missing cells"},
        {"absent", "absent"},
    };
    for (const auto& [input, message] : cases) {
        const Transcript t = correspondence(input);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message))) << input;
        EXPECT_THAT(t.logs, IsEmpty());
        EXPECT_FALSE(HeaderFileExists("CorrespondenceRScores"));
    }
}

TEST_F(Correspondence, AMissingCellTakesTheMean) {
    // The eight cells present sum to 16, so their mean is 2. Only the warning and the saved scores
    // are checked, not the filled cell.
    write_dataset("gap", {{4, 1, 1}, {1, NA, 2}, {1, 2, 4}});
    const Transcript t = correspondence("gap");
    EXPECT_THAT(t.messages,
                ElementsAre("WARNING: Matrix contains missing values. They will be replaced with the overall mean."));
    EXPECT_TRUE(HeaderFileExists("CorrespondenceRScores"));
}

}  // namespace
}  // namespace kovalt::test

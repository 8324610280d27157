/*
 * Plays SVD1Click on small matrices of known rank and checks the log, the saved scores and
 * singular values, the reconstruction and the chart. The svd() helper puts the options between the
 * input and the closing ok. Results are saved under the input's name with endings such as
 * -rscores, -cscores and -recon, so a second run on one input replaces those of the first.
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
using testing::Not;

/// Ten rows made of two patterns, so of rank 2.
Rows rank_two() {
    Rows rows;
    // Column 3 is column 1 plus column 2, and column 4 is twice column 2, so only two columns are
    // independent.
    for (int i = 1; i <= 10; ++i) rows.push_back({1.0 * i, 2.0, 1.0 * i + 2, 4.0});
    return rows;
}

class SvdCommand : public CommandTest {
protected:
    Transcript svd(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command SVD1Click\nset InputFn = {}\n{}\nok", input, options));
    }
};

TEST_F(SvdCommand, TheRankLimitsTheFactorsAndTheReconstructionIsExact) {
    write_dataset("tall", rank_two());
    const Transcript t = svd("tall", "set Reconstruct = Yes\nset prefix = c_");
    EXPECT_THAT(t.log(), HasSubstr("Matrix rank is 2\n"));
    EXPECT_THAT(t.log(), HasSubstr(" Rank    S.V. % R-Squared Chi-Squared\n ====    ====== ========= ===========\n"));
    EXPECT_THAT(t.log(), HasSubstr("    2 100.00000     1.000"));
    EXPECT_THAT(t.log(), HasSubstr("tall-rscores ("));
    // The matrix has four columns, but factors beyond its rank of 2 are not saved.
    EXPECT_EQ(read_dataset("tall-rscores").nc(), 2);
    EXPECT_EQ(texts_of(read_dataset("tall-cscores").cdvn), (Texts{"C1", "C2"}));
    EXPECT_TRUE(has_cells(read_dataset("tall-recon"), rank_two(), 1e-4));
    const tsmat combined = read_dataset("tall-rcscores");
    // The combined scores stack the ten rows above the four columns. Labels 1 to 10 belong to the
    // rows, so label 11 is the first column, with the prefix in front.
    EXPECT_EQ(combined.nr(), 14);
    EXPECT_EQ(combined.rdvn[11], "c_1");
}

TEST_F(SvdCommand, ScalingMultipliesTheAxesBySingularValues) {
    // The singular values of this matrix are 3 and 1, so scaling should stretch the first factor
    // threefold and leave the second as it is.
    write_dataset("sym", {{2, 1}, {1, 2}});
    svd("sym", "set HowToScale = Axes");
    // Read before the next run, which saves its scores under the same name.
    const tsmat axes = read_dataset("sym-rscores");
    svd("sym", "set HowToScale = Coordinates");
    const tsmat coordinates = read_dataset("sym-rscores");
    EXPECT_TRUE(has_cells(read_dataset("sym-sing"), {{3}, {1}}));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(coordinates(i, 1), 3 * axes(i, 1), 1e-5);
        EXPECT_NEAR(coordinates(i, 2), axes(i, 2), 1e-5);
    }
    // A symmetric matrix has the same row and column scores on its first factor, signs included.
    const tsmat columns = read_dataset("sym-cscores");
    EXPECT_NEAR(columns(1, 1), coordinates(1, 1), 1e-5);
    // Row and column scores could both change sign and still fit, so this fixes which of the two
    // is saved.
    EXPECT_GT(coordinates(1, 1), 0);
}

TEST_F(SvdCommand, EachMatrixKeepsItsOwnRankAndReconstruction) {
    // P has rank 2 and Q, whose rows are all multiples of (1, 1), has rank 1. Both layers share
    // two columns of scores, which is why Q's second is filled with zeros.
    write_stack("two", {{{1, 0}, {0, 2}, {1, 1}}, {{1, 1}, {1, 1}, {2, 2}}}, {.matrices = {"P", "Q"}});
    const Transcript t = svd("two", "set Reconstruct = Yes");
    EXPECT_THAT(t.log(), HasSubstr("Matrix Q in dataset two\n"));
    const std::vector<Rows> rows = read_stack("two-rscores");
    // Stops the test before rows[1] is indexed, which would be out of bounds with fewer layers.
    ASSERT_EQ(rows.size(), 2u);
    // Q has rank 1: its second factor is zeros.
    for (const auto& row : rows[1]) EXPECT_EQ(row[1], 0);
    const std::vector<Rows> rebuilt = read_stack("two-recon");
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_TRUE(has_cells(read_dataset("two-recon", 2), {{1, 1}, {1, 1}, {2, 2}}, 1e-4));
    EXPECT_TRUE(has_cells(read_dataset("two-recon", 1), {{1, 0}, {0, 2}, {1, 1}}, 1e-4));

    // The combined scores of each matrix are a layer of the scatter plot: rows, then columns.
    const Transcript shown = play("get Matrix\nget Chart1\nset Matrix = Q\nget Chart1");
    EXPECT_EQ(shown.values.front(), "P");
    std::vector<std::string> expected = chart_points_of(read_dataset("two-rcscores", 1));
    // Three rows and two columns make five points for a matrix.
    ASSERT_EQ(expected.size(), 5u);
    for (const std::string& point : chart_points_of(read_dataset("two-rcscores", 2))) expected.push_back(point);
    EXPECT_EQ(shown.points, expected);
}

TEST_F(SvdCommand, MissingCellsAreRecodedButLeftOutOfTheFit) {
    // The five known cells add up to 14, so the average that stands in for the missing one is 2.8.
    write_dataset("gap", {{1, 2}, {2, NA}, {3, 6}});
    const Transcript t = svd("gap", "set Reconstruct = Yes");
    EXPECT_THAT(t.messages,
                ElementsAre("Warning: data contain missing values. These have been recoded to matrix average."));
    // A missing value is stored as 1e38; if it entered the fit, the log would show huge numbers
    // with an exponent.
    EXPECT_THAT(t.log(), Not(HasSubstr("e+")));
}

TEST_F(SvdCommand, RefusalsSaveNothing) {
    write_dataset("wide", {{1, 2, 3, 4}, {4, 3, 2, 1}});
    write_dataset("zero", {{0, 0}, {0, 0}, {0, 0}});
    // Fewer rows than columns, a rank of 0 and an unknown dataset each give one message. The last
    // pair asks only that the dataset be named.
    const std::pair<std::string, std::string> cases[] = {
        {"wide",
         "This procedure requires that the input matrix have at least as many rows as columns. Please run "
         "Data|Transpose first."},
        {"zero", "ERROR: Matrix rank is zero."},
        {"absent", "absent"},
    };
    for (const auto& [input, message] : cases) {
        const Transcript t = svd(input);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message)));
        EXPECT_THAT(t.logs, IsEmpty());
        EXPECT_FALSE(HeaderFileExists(input + "-rscores"));
    }
    // Just one message is allowed, so the unreadable number of factors must be reported without
    // the complaint about the matrix's shape.
    EXPECT_THAT(svd("wide", "set NoFactors = many").messages, ElementsAre(HasSubstr("many")));
}

}  // namespace
}  // namespace kovalt::test

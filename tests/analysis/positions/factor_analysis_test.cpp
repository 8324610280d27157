/*
 * Checks the factor analysis command on raw cases and on a stack of correlation matrices: the
 * retained eigenvalues, the loadings, the scores, and the ways a run is refused. The fixture saves
 * the six cases, and each test plays one dialog script and reads the results back from the fixed
 * output names. Datasets read as a matrix are indexed from 1, while those read as a stack of rows
 * are indexed from 0.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Six cases of three variables; the first two go together.
const Rows cases = {{1, 2, 5}, {2, 3, 1}, {3, 5, 4}, {4, 4, 2}, {5, 6, 6}, {6, 7, 3}};

class FactorAnalysis : public CommandTest {
protected:
    FactorAnalysis() { write_dataset("cases", cases); }

    // The options come last before ok, so they can override any field, and a further "ok" or "get"
    // inside them runs before the closing one.
    Transcript factor(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command FactorAnalysis1Click\nset InputFn = {}\n{}\nok", input, options));
    }
};

TEST_F(FactorAnalysis, PrincipalComponentsGiveScoresOfUnitVariance) {
    const Transcript t = factor("cases", "set Rotation = None");
    EXPECT_THAT(t.log(), HasSubstr("Method of extraction:                   PRINCIPAL COMPONENTS\n"
                                   "Method of rotation:                     NONE\n"
                                   "Minimum eigenvalue to retain:           1\n"));
    const tsmat eigen = read_dataset("Eigen");
    ASSERT_GE(eigen.nr(), 1);
    // Only eigenvalues that reach the minimum are saved, and the scores have one column for each
    // of them.
    for (int l = 1; l <= eigen.nr(); ++l) EXPECT_GE(eigen(l, 1), 1);
    const tsmat scores = read_dataset("Scores");
    EXPECT_EQ(scores.nc(), eigen.nr());
    EXPECT_EQ(texts_of(scores.cdvn)[0], "F1");
    for (int f = 1; f <= scores.nc(); ++f) {
        double sum = 0, squares = 0;
        for (int c = 1; c <= scores.nr(); ++c) sum += scores(c, f), squares += scores(c, f) * scores(c, f);
        EXPECT_NEAR(sum, 0, 1e-4);
        // The squares are divided by the number of cases, 6, not by 5: the scores have unit
        // population variance.
        EXPECT_NEAR(squares / scores.nr(), 1, 1e-4);
    }
    EXPECT_TRUE(HeaderFileExists("Coefs"));
}

TEST_F(FactorAnalysis, AMissingValueLeavesItsCaseWithoutScores) {
    Rows gap = cases;
    // Zero-based indices: this is the second variable of the third case, which is row 3 of the
    // scores below.
    gap[2][1] = NA;
    write_dataset("gap", gap);
    factor("gap", "set MinEigenStr = 0.5");
    const tsmat scores = read_dataset("Scores");
    // The case keeps its row, so the scores still line up with the input; only its values are
    // missing.
    for (int f = 1; f <= scores.nc(); ++f) EXPECT_TRUE(is_missing(scores(3, f)));
    EXPECT_FALSE(is_missing(scores(1, 1)));
}

TEST_F(FactorAnalysis, NoneSkipsTheScores) {
    // Turning off the scores also drops the coefficients, while the loadings are still saved.
    factor("cases", "set OutputScores = NONE");
    EXPECT_FALSE(HeaderFileExists("Scores"));
    EXPECT_FALSE(HeaderFileExists("Coefs"));
    EXPECT_TRUE(HeaderFileExists("Loadings"));
}

TEST_F(FactorAnalysis, MinimumResidualsKeepOnlyTheFactorsExtracted) {
    // Two layers: the minimum eigenvalue is ignored, and each layer has its own eigenvalues.
    const Rows r1 = {{1, 0.6, 0.5}, {0.6, 1, 0.4}, {0.5, 0.4, 1}};
    const Rows r2 = {{1, 0.2, 0.1}, {0.2, 1, 0.7}, {0.1, 0.7, 1}};
    write_stack("corr", {r1, r2}, {.matrices = {"A", "B"}});
    // Five factors are asked of three variables, so the number must be cut down. Rotation stays
    // off because rotating would spread the squared loadings over the columns, and they would no
    // longer sum to the eigenvalues checked below.
    const Transcript t = factor("corr",
                                "set pinputtype = 1-mode correlation matrix\nset Method = Minimum Residuals\n"
                                "set NoFactors = 5\nset Rotation = None");
    EXPECT_THAT(t.log(), HasSubstr("Mineigen condition ignored for datasets with multiple layers.\n"));
    const std::vector<Rows> eigen = read_stack("Eigen");
    EXPECT_EQ(eigen.size(), 2u);
    const std::vector<Rows> loadings = read_stack("Loadings");
    ASSERT_EQ(loadings.size(), 2u);
    // No column holds raw correlations: every kept factor has a positive eigenvalue.
    for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t f = 0; f < loadings[k][0].size(); ++f) {
            double squares = 0;
            for (const auto& row : loadings[k]) squares += row[f] * row[f];
            // Three standardized variables have a total variance of 3, which no single factor can
            // exceed.
            EXPECT_LE(squares, 3.0);
            // The loadings may have more columns than this layer has eigenvalues; such columns are
            // held only to the bound above.
            if (f < eigen[k].size()) {
                EXPECT_NEAR(squares, eigen[k][f][0], 1e-3);
            }
        }
    }
}

TEST_F(FactorAnalysis, RefusalsAndFailures) {
    // Zero, a negative number and a word are refused alike, before anything is logged.
    for (const std::string text : {"0", "-2", "many"}) {
        const Transcript t = factor("cases", "set NoFactors = " + text);
        EXPECT_THAT(t.messages, ElementsAre("Not a valid small integer: " + text));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    // A minimum that is no number ends the command, as Cancel does.
    EXPECT_THAT(factor("cases", "set MinEigenStr = one").messages,
                ElementsAre("Not a valid floating point value: one"));
    // The first ok has already closed the dialog, so the "get" after it has nothing to read from
    // and throws.
    EXPECT_THROW(factor("cases", "set MinEigenStr = one\nok\nget InputFn"), std::exception);
    // The first variable is 1 in every case, so it has no correlation with the other.
    write_dataset("flat", {{1, 2}, {1, 3}, {1, 4}});
    EXPECT_THAT(factor("flat", "set NoFactors = 2").messages, ElementsAre("ERROR: Variable 1 has no variance."));
    // No run of this test succeeds, so a Loadings dataset here would come from a failed one.
    EXPECT_FALSE(HeaderFileExists("Loadings"));
}

}  // namespace
}  // namespace kovalt::test

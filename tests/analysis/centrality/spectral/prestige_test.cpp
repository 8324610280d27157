/*
 * Fits prestige scores by a random search and checks them against a known eigenvector, then checks
 * the dialog around it. The search depends on the global random seed, so the tests that call it
 * directly set the seed first. Scores are read from index 1.
 */
#include "analysis/centrality/spectral/prestige.h"

#include "base/random.h"
#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PrestigeTest : public CommandTest {};

// With a diagonal of 1, the left eigenvector is (1, 2) and the right one (2, 1).
const Rows lopsided{{NA, 4}, {1, 9}};

TEST_F(PrestigeTest, LeastSquaresFindsTheLeftEigenvector) {
    RandSeed = 1;
    const Prestige prestige = fit_prestige(matrix_of(lopsided), PrestigeFit::least_squares, 5000);
    // The vector (1, 2) is scaled to unit length by the root of 5. The diagonal of 9 and the
    // missing cell do not enter, as both give way to 1.
    EXPECT_NEAR(prestige.scores[1], 1 / std::sqrt(5), 0.01);
    EXPECT_NEAR(prestige.scores[2], 2 / std::sqrt(5), 0.01);
    EXPECT_LT(prestige.fit, 0.001);
    EXPECT_NEAR(prestige.correlation, 1, 1e-6);  // -1 along the rows
}

TEST_F(PrestigeTest, CorrelationKeepsScoresNonNegative) {
    RandSeed = 1;
    const Prestige prestige = fit_prestige(random_network(8, 0.4, Ties::directed, 3), PrestigeFit::correlation, 5000);
    EXPECT_THAT(prestige.scores, testing::Each(testing::Ge(0)));
    EXPECT_GT(prestige.correlation, 0.9);
    // When fitting by correlation, the reported fit falls as the correlation rises, with 1 as its
    // best value.
    EXPECT_NEAR(prestige.fit, 2 - prestige.correlation, 1e-6);
}

TEST_F(PrestigeTest, TheDialogProposesNamesAndRemembers) {
    write_dataset("net", lopsided);
    const Transcript t = play(R"(
        command Prestige1Click
        get Outputfn
        set Inputfn = net
        set maxitf = 300
        set Methodf = corr
        ok
        command Prestige1Click
        get Outputfn
        get maxitf
        get Methodf)");
    EXPECT_THAT(t.messages.front(), HasSubstr("experimental"));
    EXPECT_THAT(t.values, ElementsAre("prest", "netprest", "300", "Correlation"));
    EXPECT_THAT(t.log(), HasSubstr("  (small is good)\nCorrelation = "));
    EXPECT_THAT(read_dataset("prestnet").cdvn, ElementsAre("Prestige"));
    EXPECT_EQ(settings.LastDataset, "prestnet");
}

}  // namespace
}  // namespace kovalt::test

/*
 * Checks a least-squares fit that is fed case by case, then two forms that gather the variables
 * for such a regression. The fit is set up with its dimensions, given its cases and then run, in
 * that order.
 */
#include "analysis/hypotheses/regression/case_regression.h"

#include "analysis/hypotheses/regression/commands.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(CaseRegression, FitsTheCompleteCasesWithTheConstantFirst) {
    const struct {
        const char* name;
        std::vector<std::vector<float>> cases;  // y, then the independents
        std::vector<double> beta;
        double rsquare;
        int complete;
    } table[] = {
        {"a line", {{1, 0}, {3, 1}, {5, 2}}, {1, 2}, 1, 3},
        {"a missing independent", {{1, 0, 5}, {3, 1, 1}, {5, 2, NA}, {7, 3, 2}, {2, 0, 3}}, {}, 0, 4},
        {"a constant dependent", {{4, 0}, {4, 1}, {4, 3}}, {4, 0}, NA, 3},
        {"twin independents", {{1, 0, 0}, {3, 1, 1}, {5, 2, 2}}, {1, 1, 1}, 1, 3},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        tregression r;
        r.setup(static_cast<int>(c.cases.size()), static_cast<int>(c.cases.front().size()) - 1);
        for (const auto& values : c.cases) r.addcase(values.front(), std::span(values).subspan(1));
        tevec beta;
        const double rsquare = r.run(beta);
        EXPECT_EQ(r.nobs, c.complete);
        if (!c.beta.empty()) {
            // The twins share the slope 2 of y = 1 + 2x equally, hence 1, 1, 1. An empty beta in
            // the table means that the coefficients are not checked.
            EXPECT_THAT(beta, Pointwise(DoubleNear(1e-9), c.beta));
        }
        // Just NA and 1 are compared; the 0 of the case with a missing independent stands for no
        // check.
        if (is_missing(c.rsquare)) {
            EXPECT_TRUE(is_missing(rsquare));
        } else if (c.rsquare == 1) {
            EXPECT_NEAR(rsquare, 1, 1e-12);
        }
    }
}

class NodeRegressionForms : public CommandTest {};

TEST_F(NodeRegressionForms, CollectTheirVariables) {
    write_dataset("attrib", {{1, 2, 3}, {4, 5, 6}}, {{}, {"Age", "Pay", "Rank"}});
    // The script never sets dep: choosing depfn fills it with the first column label, Age.
    const Transcript t = play(
        "command Regression1Click\nset depfn = attrib\nget dep\nset IndepFn = attrib\n"
        "set IndepBox = Rank\nclick Button1\nget IndepFile\nget ColName\nok");
    EXPECT_THAT(t.values, ElementsAre("Age", "attrib", "Rank"));
    EXPECT_THAT(t.logs, IsEmpty());
    // AddBtn appends the dataset and column as one entry, and SpeedButton7 takes it out again.
    const Transcript hidden =
        play(ShowNodeRegressionWithPermutations,
             "set IndepFn = attrib\nset IndepCol = Pay\nclick AddBtn\nget IndVarFns\nclick SpeedButton7\n"
             "get IndVarFns\nok");
    EXPECT_THAT(hidden.values, ElementsAre("attrib|Pay", ""));
}

}  // namespace
}  // namespace kovalt::test

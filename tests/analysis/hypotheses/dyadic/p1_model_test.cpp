/*
 * Checks the p1 model, which gives each actor parameters for sending and receiving ties and
 * derives an expected value for each cell. Most tests share one random network of eight actors,
 * adjusted so that actor 2 sends nothing and the last actor is regular. The fit is judged by
 * properties it must have, such as matching row sums, and not by stored estimates. The command
 * test checks that the results are reported and saved.
 */
#include "analysis/hypotheses/dyadic/p1_model.h"

#include "driver/command_test.h"
#include "platform/error.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

tsmat network_with_a_silent_actor() {
    tsmat x = random_network(8, 0.45, Ties::directed, 12);
    for (int j = 1; j <= 8; ++j) x(2, j) = 0;  // actor 2 sends no tie
    // The last actor must have some ties in each direction but not all of them, or the fit is
    // refused. These four cells ensure that whatever the random draw gave.
    x(8, 1) = 1, x(8, 3) = 0, x(4, 8) = 1, x(5, 8) = 0;
    return x;
}

TEST(P1Model, FitsEachActorsTiesAndLeavesASilentActorWithoutAlpha) {
    const tsmat x = network_with_a_silent_actor();
    const P1Fit fit = fit_p1(x);
    const int n = x.nr();
    for (int i = 1; i <= n; ++i) {
        double out = 0, expected_out = 0;
        for (int j = 1; j <= n; ++j) {
            out += x(i, j) * (i != j);
            expected_out += fit.expected(i, j);
            EXPECT_GE(fit.expected(i, j), 0);
            EXPECT_LE(fit.expected(i, j), 1);
        }
        EXPECT_EQ(fit.expected(i, i), 0);
        // A fitted row must add up to the ties the actor really sends. For actor 2 both sums are
        // 0.
        EXPECT_NEAR(expected_out, out, 1e-3) << i;
    }
    EXPECT_TRUE(is_missing(fit.alpha[2]));
    // The last alpha is fixed by the others: those that exist add up to zero. The missing one is
    // skipped, since its code would swamp the sum.
    double alphas = 0;
    for (int k = 1; k < n; ++k) alphas += is_missing(fit.alpha[k]) ? 0 : fit.alpha[k];
    EXPECT_NEAR(fit.alpha[n], -alphas, 1e-9);
    EXPECT_GT(fit.df, 0);
    EXPECT_GE(fit.gsquare, 0);
}

TEST(P1Model, RefusesValuedNetworksAndAnIrregularLastActor) {
    EXPECT_THROW(static_cast<void>(fit_p1(matrix_of({{0, 2, 0}, {1, 0, 1}, {1, 0, 0}}))), Error);
    tsmat x = network_with_a_silent_actor();
    // Takes away the outgoing ties that the helper guaranteed, which makes the last actor
    // irregular.
    for (int j = 1; j <= 8; ++j) x(8, j) = 0;
    try {
        static_cast<void>(fit_p1(x));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), StartsWith("ERROR: In this program, the last actor must have both indegree"));
    }
}

class P1Command : public CommandTest {};

TEST_F(P1Command, ReportsAndSavesAllFourResults) {
    write_dataset("net", network_with_a_silent_actor());
    const Transcript t = play("command P11Click\nset InputFn = net\nok");
    EXPECT_THAT(t.log(), AllOf(HasSubstr(" G-Square       DF\n -------- --------\n"), HasSubstr("Theta = "),
                               HasSubstr("Alpha and Beta coefficients saved as dataset Alphabet")));
    for (const char* name : {"Alphabet", "P1Expect", "P1Resid", "P1Part"}) EXPECT_TRUE(HeaderFileExists(name)) << name;
    write_dataset("valued", {{0, 2, 0}, {1, 0, 1}, {1, 0, 0}});
    EXPECT_THAT(play("command P11Click\nset InputFn = valued\nok").messages,
                ElementsAre("ERROR: Too many distinct values in matrix."));
}

}  // namespace
}  // namespace kovalt::test

#include "numeric/simplex.h"

#include "platform/error.h"
#include "platform/progress.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using DownhillSimplex = Sandbox;

double bowl(const tevec& x) { return std::pow(x[1] - 1, 2) + std::pow(x[2] + 2, 2) + 5; }

TEST_F(DownhillSimplex, FollowsACurvedValley) {
    const auto valley = [](const tevec& x) {
        return 100 * std::pow(x[2] - x[1] * x[1], 2) + std::pow(1 - x[1], 2) + 1;
    };
    const Minimum found = NelderMeadMinimize(valley, {-1.2, 1}, {.ftol = 1e-10});
    EXPECT_THAT(found.point, are_near({1, 1}, 1e-3));
    EXPECT_LT(found.evaluations, 500);
}

TEST_F(DownhillSimplex, ReturnsTheBestVertexWhenCutShort) {
    const Minimum unmoved = NelderMeadMinimize(bowl, {0, 0}, {.itmax = 0});
    EXPECT_THAT(unmoved.point, are_near({1, 0}));
    EXPECT_EQ(unmoved.evaluations, 0);

    // (0, 1) is reflected to (1, -1), which is the best so far, and expanded to (1.5, -2).
    const Minimum one_step = NelderMeadMinimize(bowl, {0, 0}, {.itmax = 1});
    EXPECT_THAT(one_step.point, are_near({1.5, -2}));
    EXPECT_EQ(one_step.evaluations, 2);
}

TEST_F(DownhillSimplex, StopEitherEndsTheCommandOrKeepsTheBest) {
    const SimplexOptions endless{.ftol = 0, .itmax = std::numeric_limits<int>::max() / 2};
    const Waiting waiting("Calculating ...");
    seen.presses_stop = true;
    EXPECT_THROW(NelderMeadMinimize(bowl, {0, 0}, endless), Stopped);

    SimplexOptions keeping = endless;
    keeping.on_stop = OnStop::keep_what_is_done;
    seen.presses_stop = true;
    EXPECT_LE(bowl(NelderMeadMinimize(bowl, {0, 0}, keeping).point), 9);
}

}  // namespace
}  // namespace kovalt::test

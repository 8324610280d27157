/*
 * Checks a downhill simplex minimizer in two ways: against known minima and hand-traced steps, and
 * against a second implementation written out here whose results it has to equal exactly. The last
 * two tests press stop during a run and expect either an exception or the best point so far.
 * Points are one-based, so a function of two variables reads x[1] and x[2].
 */
#include "numeric/simplex.h"

#include "platform/error.h"
#include "platform/progress.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using DownhillSimplex = Sandbox;

// Smallest at (1, -2), where it is 5. The tests below lean on its values at the unit-step start
// simplex: 10 at (0, 0), 9 at (1, 0) and 15 at (0, 1).
double bowl(const tevec& x) { return std::pow(x[1] - 1, 2) + std::pow(x[2] + 2, 2) + 5; }

TEST_F(DownhillSimplex, FollowsACurvedValley) {
    const auto valley = [](const tevec& x) {
        // The added 1 keeps the minimum away from zero. The stopping test divides the spread of
        // values by their size, which would shrink along with the spread if the minimum were 0.
        return 100 * std::pow(x[2] - x[1] * x[1], 2) + std::pow(1 - x[1], 2) + 1;
    };
    const Minimum found = NelderMeadMinimize(valley, {-1.2, 1}, {.ftol = 1e-10});
    EXPECT_THAT(found.point, are_near({1, 1}, 1e-3));
    EXPECT_LT(found.evaluations, 500);
}

TEST_F(DownhillSimplex, ReturnsTheBestVertexWhenCutShort) {
    const Minimum unmoved = NelderMeadMinimize(bowl, {0, 0}, {.itmax = 0});
    EXPECT_THAT(unmoved.point, are_near({1, 0}));
    // The evaluations that build the start simplex are not part of the count.
    EXPECT_EQ(unmoved.evaluations, 0);

    // (0, 1) is reflected to (1, -1), which is the best so far, and expanded to (1.5, -2).
    const Minimum one_step = NelderMeadMinimize(bowl, {0, 0}, {.itmax = 1});
    EXPECT_THAT(one_step.point, are_near({1.5, -2}));
    // The limit is tested between steps, not within one, so a step that reflects and then expands
    // ends at 2 despite a limit of 1.
    EXPECT_EQ(one_step.evaluations, 2);
}

/// The published method step by step, with its vertices held in single precision; it returns the best vertex.
Minimum minimized_as_published(const Objective& f, const tevec& start, double step, double ftol, int itmax) {
    const int n = start.n();
    // Index 0 stays unused in these arrays so that the loops can run from 1; hence n + 2 rows for
    // n + 1 vertices.
    std::vector<std::vector<float>> p(n + 2, std::vector<float>(n + 1));
    std::vector<double> y(n + 2), psum(n + 1), point(n + 1);
    const auto call = [&](const std::vector<double>& x) {
        return f(tevec(std::vector<double>(x.begin() + 1, x.end())));
    };
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 1; j <= n; ++j) p[i][j] = static_cast<float>(start[j]);
    y[1] = f(start);
    for (int i = 2; i <= n + 1; ++i) {
        p[i][i - 1] = static_cast<float>(p[i][i - 1] + step);
        for (int j = 1; j <= n; ++j) point[j] = p[i][j];
        y[i] = call(point);
    }
    int count = 0;
    const auto get_psum = [&] {
        for (int j = 1; j <= n; ++j) {
            psum[j] = 0;
            for (int i = 1; i <= n + 1; ++i) psum[j] += p[i][j];
        }
    };
    get_psum();
    const auto amotry = [&](int ihi, double fac) {
        // The trial point is (1 - fac) * c + fac * p[ihi], where c is the centroid of the other
        // vertices, obtained from psum without summing again. With psum (1, 1), worst vertex (0,
        // 1) and fac -1, fac1 is 1 and fac2 is 2, giving (1, -1).
        const double fac1 = (1 - fac) / n, fac2 = fac1 - fac;
        std::vector<double> ptry(n + 1);
        for (int j = 1; j <= n; ++j) ptry[j] = psum[j] * fac1 - p[ihi][j] * fac2;
        const double ytry = call(ptry);
        ++count;
        if (ytry < y[ihi]) {
            y[ihi] = ytry;
            for (int j = 1; j <= n; ++j) {
                // The sum must be adjusted before the vertex is overwritten, since it needs the
                // old coordinate. It takes the unrounded trial value while the vertex is rounded
                // to float, and that difference is part of what the comparison reproduces.
                psum[j] += ptry[j] - p[ihi][j];
                p[ihi][j] = static_cast<float>(ptry[j]);
            }
        }
        return ytry;
    };
    for (;;) {
        int ilo = 1, ihi, inhi;
        // The first two vertices seed the highest and second highest, so n must be at least 1.
        // Values 10, 9, 15 start with ihi 1 and inhi 2; the third vertex then makes ihi 3 and
        // moves inhi to 1.
        if (y[1] > y[2]) {
            ihi = 1;
            inhi = 2;
        } else {
            ihi = 2;
            inhi = 1;
        }
        for (int i = 1; i <= n + 1; ++i) {
            if (y[i] < y[ilo]) ilo = i;
            if (y[i] > y[ihi]) {
                inhi = ihi;
                ihi = i;
            } else if (y[i] > y[inhi] && i != ihi) {
                inhi = i;
            }
        }
        const double magnitude = std::abs(y[ihi]) + std::abs(y[ilo]);
        // The magnitude is tested first, which also keeps the division away from zero. With ftol 0
        // the spread test cannot succeed, so the run ends by count or by tiny values.
        if (magnitude < 0.0001 || 2 * std::abs(y[ihi] - y[ilo]) / magnitude < ftol || count >= itmax) {
            tevec best(n);
            for (int j = 1; j <= n; ++j) best[j] = p[ilo][j];
            return {best, count};
        }
        double ytry = amotry(ihi, -1);
        if (ytry <= y[ilo]) {
            // The reflected point has replaced the worst vertex by now, so a factor of 2 goes
            // further the same way; it is kept if it is better still.
            amotry(ihi, 2);
        } else if (ytry >= y[inhi]) {
            // If the reflection improved on the worst vertex, y[ihi] is already the reflected
            // value, and the contraction starts from there.
            const double ysave = y[ihi];
            ytry = amotry(ihi, 0.5);
            if (ytry >= ysave) {
                for (int i = 1; i <= n + 1; ++i) {
                    if (i == ilo) continue;
                    for (int j = 1; j <= n; ++j) {
                        // Halves the distance to the best vertex. psum merely holds the new point
                        // here, so it has to be rebuilt by get_psum afterwards.
                        psum[j] = 0.5 * (p[i][j] + double{p[ilo][j]});
                        p[i][j] = static_cast<float>(psum[j]);
                    }
                    y[i] = call(psum);
                }
                count += n;
                get_psum();
            }
        }
    }
}

// Compares for exact equality, so even the order of roundings matters. Reading the last coordinate
// through x.n() lets the same functions serve starts of two and three variables.
TEST_F(DownhillSimplex, StepsAsPublished) {
    const auto valley = [](const tevec& x) {
        return 100 * std::pow(x[2] - x[1] * x[1], 2) + std::pow(1 - x[1], 2) + 0.5 * std::pow(x.at(x.n()), 2);
    };
    const auto corner = [](const tevec& x) { return std::abs(x[1] - 0.3) + 2 * std::abs(x[2] + x.at(x.n())); };
    for (const Objective& f : {Objective(valley), Objective(corner), Objective(bowl)}) {
        for (const tevec& start : {tevec{-1.2, 1}, tevec{0.5, -0.25, 2}}) {
            for (const auto& [step, ftol, itmax] : {std::tuple{1.0, 1e-10, 500}, {0.3, 1e-4, 40}, {2.0, 0, 9}}) {
                const Minimum expected = minimized_as_published(f, start, step, ftol, itmax);
                const Minimum found = NelderMeadMinimize(f, start, {.step = step, .ftol = ftol, .itmax = itmax});
                EXPECT_EQ(found.evaluations, expected.evaluations);
                EXPECT_EQ(found.point, expected.point);
            }
        }
    }
}

TEST_F(DownhillSimplex, StopEitherEndsTheCommandOrKeepsTheBest) {
    // With no tolerance and bowl never below 5, nothing but the stop can end these runs in
    // reasonable time.
    const SimplexOptions endless{.ftol = 0, .itmax = std::numeric_limits<int>::max() / 2};
    const Waiting waiting("Calculating ...");
    seen.presses_stop = true;
    EXPECT_THROW(NelderMeadMinimize(bowl, {0, 0}, endless), Stopped);

    SimplexOptions keeping = endless;
    keeping.on_stop = OnStop::keep_what_is_done;
    seen.presses_stop = true;
    // 9 is the value at the best start vertex, (1, 0), so the kept point may not be worse than
    // that.
    EXPECT_LE(bowl(NelderMeadMinimize(bowl, {0, 0}, keeping).point), 9);
}

TEST_F(DownhillSimplex, StopIsHeardWhileTheStartSimplexIsMade) {
    // Its n + 1 vertices alone cost n + 1 evaluations, each of which may be long.
    int evaluations = 0;
    const auto counted = [&](const tevec& x) {
        ++evaluations;
        double sum = 0;
        for (const double value : x) sum += value * value;
        return sum;
    };
    const tevec start(std::vector<double>(50, 1.5));
    {
        const Waiting waiting("Calculating ...");
        seen.presses_stop = true;
        const Minimum kept = NelderMeadMinimize(counted, start, {.on_stop = OnStop::keep_what_is_done});
        EXPECT_TRUE(kept.stopped);
        EXPECT_LT(evaluations, 51);
        // The start gives 112.5, and raising one coordinate from 1.5 to 2.5 gives 116.5, so the
        // start is best however many vertices were evaluated.
        EXPECT_EQ(kept.point, start);
    }
    const Waiting waiting("Calculating ...");
    seen.presses_stop = true;
    // Counting starts afresh, so that the bound below covers the second run alone.
    evaluations = 0;
    EXPECT_THROW(NelderMeadMinimize(counted, start, {}), Stopped);
    EXPECT_LT(evaluations, 51);
}

}  // namespace
}  // namespace kovalt::test

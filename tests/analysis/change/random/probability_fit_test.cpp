/*
 * Runs FitMarginalsIpf on small matrices and checks both the number of steps it returns and the
 * cells it leaves. The cases cover margins that can be met and margins that cannot, where the run
 * goes on to 50 steps.
 */
#include "analysis/change/random/probability_fit.h"

#include <gmock/gmock.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

// Shifts the 0-based rows to the 1-based cells of tsmat. The width comes from the first row, so
// there must be at least one.
tsmat probabilities_of(const Rows& rows) {
    tsmat m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) m(i, j) = static_cast<float>(rows[i - 1][j - 1]);
    }
    return m;
}

TEST(FitMarginalsIpf, StopsWhenAScalingFindsItsMarginOnTarget) {
    struct Case {
        const char* name;
        Rows cells;
        std::vector<double> rows, columns;
        int steps;
        Rows fitted;
    };
    const double third = 1.0 / 3, sixth = 1.0 / 6;
    // With the zero diagonal each row sums to 2 against a target of 1/3, so every 1 becomes 1/6.
    const Case cases[] = {
        {"on target", {{0.1, 0.2}, {0.3, 0.4}}, {0.3, 0.7}, {0.4, 0.6}, 2, {{0.1, 0.2}, {0.3, 0.4}}},
        {"zero diagonal kept",
         {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}},
         {third, third, third},
         {third, third, third},
         3,
         {{0, sixth, sixth}, {sixth, 0, sixth}, {sixth, sixth, 0}}},
        // Row targets of 1 against column targets of 2: the cap ends it, with the columns on target.
        {"margins that disagree", {{1, 1}, {1, 1}}, {0.5, 0.5}, {1, 1}, 50, {{0.5, 0.5}, {0.5, 0.5}}},
        {"a zero row stays", {{0, 0}, {1, 3}}, {0.5, 0.5}, {0.25, 0.75}, 50, {{0, 0}, {0.25, 0.75}}},
    };
    for (const Case& c : cases) {
        // The fit changes m in place, so each case builds its own.
        tsmat m = probabilities_of(c.cells);
        EXPECT_EQ(FitMarginalsIpf(m, c.rows, c.columns), c.steps) << c.name;
        EXPECT_TRUE(has_cells(m, c.fitted, 1e-4)) << c.name;
    }
}

}  // namespace
}  // namespace kovalt::test

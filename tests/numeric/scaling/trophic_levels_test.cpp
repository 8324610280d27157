#include "numeric/scaling/trophic_levels.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(TrophicLevels, FitAndCorrelationOfLevelGaps) {
    // Levels 0, 1 and 2 reproduce these gaps exactly; the missing cell is no pair.
    const tsmat gaps = matrix_of({{0, 1, 2}, {1, 0, 1}, {2, NA, 0}});
    const tevec levels{0, 1, 2};
    EXPECT_EQ(TrophicLevelFit(gaps, levels, false), 0);
    EXPECT_NEAR(TrophicLevelCorrelation(gaps, levels, false), 1, 1e-12);
    // Off by one everywhere: five pairs, each gap 1 too large; the diagonal's three pairs fit.
    const tevec stretched{0, 2, 4};
    EXPECT_NEAR(TrophicLevelFit(gaps, stretched, false), (1 + 4 + 1 + 4 + 1) / 5.0, 1e-12);
    EXPECT_NEAR(TrophicLevelFit(gaps, stretched, true), (1 + 4 + 1 + 4 + 1) / 8.0, 1e-12);
    EXPECT_EQ(TrophicLevelFit(matrix_of({{NA, NA}, {NA, NA}}), tevec{0, 1}, false), 999);
}

}  // namespace
}  // namespace kovalt::test

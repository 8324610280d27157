/*
 * Checks row, column, whole-matrix and across-matrix statistics on small matrices whose results
 * can be worked out by hand, along with the lookup of statistics by keyword or label. The cases
 * cover missing cells and the treatment of the diagonal.
 */
#include "numeric/statistics/descriptive_statistics.h"

#include "core/columns.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using enum Statistic;

TEST(DescriptiveStatistics, KeywordsAndLabels) {
    const std::pair<const char*, Statistic> cases[] = {
        {"Sum", sum},           {"Sum of Squares (SSQ)", ssq}, {"Mean-corrected SSQ", mcssq},
        {"Variance", variance}, {"N of Missing", n_missing},   {"wtot", weighted_observations}};
    for (const auto& [text, statistic] : cases) EXPECT_EQ(find_statistic(text), statistic) << text;
    EXPECT_EQ(find_statistic("median"), std::nullopt);
    EXPECT_THAT(StatisticLabels({sum, average, observations}), ElementsAre("Sum", "Average", "Observations"));
}

TEST(DescriptiveStatistics, EveryStatisticOfARowAndOfAnEmptyOne) {
    // The matrix is 2 by 3, and excluding the diagonal leaves its cell (1, 1) in: the minimum of
    // the first row is -1. An empty row gives NA for sums and means but real counts, 0 observed
    // and 3 missing.
    const tsmat m = matrix_of({{-1, NA, 3}, {NA, NA, NA}});
    EXPECT_TRUE(has_cells(RowStatistics(m, Diagonal::excluded),
                          {{-1, 1, 3, 2, 2, 4, 10, 8, std::sqrt(10), 2, 1, std::sqrt(8), 8, 0, 1, 1, 2},
                           {NA, NA, NA, NA, NA, NA, NA, NA, NA, 0, 3, NA, NA, 1, 0, 1, 0}}));
    EXPECT_TRUE(
        has_cells(RowDescriptiveStatistics(m, Diagonal::excluded),
                  {{1, 2, 2, 4, 10, 8, std::sqrt(10), -1, 3, 2, 1}, {NA, NA, NA, NA, NA, NA, NA, NA, NA, 0, 3}}));
}

TEST(DescriptiveStatistics, ColumnsMatricesAndStacks) {
    tsmat m = matrix_of({{9, 1, 2}, {3, 9, 4}, {5, 7, 9}});
    m.cdvn = {"a", "b", "c"};
    EXPECT_TRUE(has_cells(ColumnStatistics(m, Diagonal::excluded, {sum, minimum}), {{8, 8, 6}, {3, 1, 2}}));
    // Deviations divide by the number of cases: without the diagonal the second column holds 1 and
    // 7, mean 4, deviation 3.
    EXPECT_THAT(ColumnStdDevs(m, Diagonal::excluded), ElementsAre(1, 3, 1));
    EXPECT_EQ(getvbcn(DescriptiveStatistics(m, Diagonal::included), 3, "b"), 17);
    EXPECT_EQ(getvbrn(MatrixDescriptiveStatistics(m, Diagonal::excluded), "Sum", 1), 22);

    tsmat3 stack(1, 2, 3, 1);
    // The level comes first in the index, so cell (1, 2) holds 1, 4, 1 across the three matrices:
    // maximum 4, average 2.
    stack(2, 1, 2) = 4;
    const tsmat3 table = StatisticsAcrossMatrices(stack, {maximum, average});
    EXPECT_TRUE(has_cells(table.level(1), {{1, 4}}));
    EXPECT_TRUE(has_cells(table.level(2), {{1, 2}}));
}

}  // namespace
}  // namespace kovalt::test

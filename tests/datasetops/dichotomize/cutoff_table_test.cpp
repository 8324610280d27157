#include "datasetops/dichotomize/cutoff_table.h"

#include <gmock/gmock.h>

namespace kovalt::test {
namespace {

TEST(CutoffTable, DescribesEachDistinctValueAsACutoff) {
    // Four cells, three of them ties: at "1 or more" the result is the data themselves.
    CutoffTable table = cutoff_table(std::vector<double>{1, 0, 1, 1}, Comparison::greater_or_equal);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.statistics.mean, 0.75);
    const CutoffRow& ones = table.rows[1];
    EXPECT_EQ(ones.value, 1);
    EXPECT_EQ(ones.frequency, 3);
    EXPECT_EQ(ones.ones, 3);
    EXPECT_EQ(ones.density, 0.75);
    EXPECT_DOUBLE_EQ(ones.separation, 1);
    EXPECT_DOUBLE_EQ(ones.z, 0.25 / std::sqrt(0.1875));
    // At "0 or more" every cell is a 1, which correlates with nothing.
    EXPECT_EQ(table.rows[0].ones, 4);
    EXPECT_EQ(table.rows[0].separation, missing);

    table = cutoff_table(std::vector<double>{2, 2.00005, 3}, Comparison::equal);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].ones, 2);

    table = cutoff_table(std::vector<double>{4, 4}, Comparison::less);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].z, missing);
    EXPECT_EQ(table.rows[0].separation, missing);
    EXPECT_EQ(table.rows[0].ones, 0);
}

}  // namespace
}  // namespace kovalt::test

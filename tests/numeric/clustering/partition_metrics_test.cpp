#include "numeric/clustering/partition_metrics.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(PartitionMetrics, SharesOfEachClusterWithRowsForTheMostClusters) {
    constexpr double unused = std::numeric_limits<double>::infinity();
    // One, two and three clusters among four nodes, then two again: the table keeps four rows throughout.
    const timat partitions = matrix_of<timat>({{1, 1, 1, 1}, {1, 2, 2, 2}, {1, 2, 3, 3}, {2, 2, 1, 1}});
    const tsmat table = PartitionMetrics(partitions);
    EXPECT_TRUE(has_cells(table, {
                                     {1, 2, 3, 2},
                                     {1, 0.25, 0.25, 0.5},
                                     {unused, 0.75, 0.25, 0.5},
                                     {unused, unused, 0.5, unused},
                                 }));
    EXPECT_EQ(table.rdvn[1], "nClusters");
    EXPECT_EQ(table.rdvn[4], "CL3");
    EXPECT_EQ(table.title, "Partition Metrics - each column is a partition");
    // A cluster number beyond the count of distinct clusters is not counted; the table stops at the number of nodes.
    EXPECT_TRUE(has_cells(PartitionMetrics(matrix_of<timat>({{1, 5}})), {{2}, {0.5}, {0}}));
}

}  // namespace
}  // namespace kovalt::test

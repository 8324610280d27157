/*
 * Writes a partition, which holds a block number for each node, as a matrix of the older
 * conventions, either as a block by node indicator or as a single line.
 */
#include "dataset/partition_datasets.h"

#include "dataset/older_matrix.h"

namespace kovalt {

void save_block_sets(const std::string& name, const tivec& partition, int k, const tstrvec& labels,
                     std::string_view title, datatype cells) {
    tsmat sets(k, partition.n());
    // Block numbers serve as row indices, so they must lie in 1..k. The partition 2, 1, 2 gives
    // the rows 0 1 0 and 1 0 1.
    for (int node = 1; node <= partition.n(); ++node) sets(partition[node], node) = 1;
    sets.title = title;
    sets.cdvn = labels;
    save_dataset(name, sets, older_conventions(cells));
}

void save_block_partition(const std::string& name, const tivec& partition, const tstrvec& labels,
                          PartitionShape shape) {
    const int n = partition.n();
    const bool column = shape == PartitionShape::column;
    tsmat saved = column ? tsmat(n, 1) : tsmat(1, n);
    // With one dimension equal to 1, the same run of cells fills a row or a column.
    for (int node = 1; node <= n; ++node) saved.cells()[node - 1] = static_cast<float>(partition[node]);
    (column ? saved.rdvn : saved.cdvn) = labels;
    save_dataset(name, saved, older_conventions(datatype::smallintdt));
}

}  // namespace kovalt

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/datatype.h"
#include "core/matrix.h"
#include "report/log.h"

namespace kovalt {

// What the blockmodel searches share: their random series, their list of blocks and their two result datasets.

/// The system generator set to the user's seed once, and moved on by 31 before each further start, so that a run
/// repeats from its seed.
class SeriesSeed {
public:
    explicit SeriesSeed(int seed);
    void next_start() const;
};

/// Class 1 + a random whole number below k for each node, as the seeded start draws it.
[[nodiscard]] tivec random_blocks(int n, int k);
/// Class 1 + the whole part of k times a uniform number, as a further start draws it.
[[nodiscard]] tivec uniform_random_blocks(int n, int k);

/// The number of blocks is refused unless it lies in lowest..n: an error box, and the dialog again.
[[nodiscard]] bool blocks_in_range(int k, int lowest, int n);

/// "Block Assignments:" and one line for each block, listing the labels of its members in node order.
void print_block_assignments(Log& log, const tivec& partition, int k, const tstrvec& labels,
                             std::string_view heading = "Block Assignments:");

/// Saves the k x n indicator of each node's block, titled and with the nodes' labels, in small integers or bytes.
void save_block_sets(const std::string& name, const tivec& partition, int k, const tstrvec& labels,
                     std::string_view title, datatype cells = datatype::smallintdt);

/// Runs a save. A failure is shown, and gives false so that no line of the report claims the dataset.
[[nodiscard]] bool saved_or_shown(const std::function<void()>& save);

enum class PartitionShape { column, row };

/// The partition as small integers: a column beside the nodes' labels, or a row under them.
void save_block_partition(const std::string& name, const tivec& partition, const tstrvec& labels,
                          PartitionShape shape = PartitionShape::column);

}  // namespace kovalt

#pragma once

#include <string>
#include <string_view>

#include "base/datatype.h"
#include "core/matrix.h"

// The datasets in which a partition of nodes into blocks 1..k is kept.

namespace kovalt {

/// Saves the k x n indicator of each node's block, titled and with the nodes' labels, in small integers or bytes.
void save_block_sets(const std::string& name, const tivec& partition, int k, const tstrvec& labels,
                     std::string_view title, datatype cells = datatype::smallintdt);

enum class PartitionShape { column, row };

/// The partition as small integers: a column beside the nodes' labels, or a row under them.
void save_block_partition(const std::string& name, const tivec& partition, const tstrvec& labels,
                          PartitionShape shape = PartitionShape::column);

}  // namespace kovalt

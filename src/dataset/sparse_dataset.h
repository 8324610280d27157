#pragma once

#include "core/sparse_matrix.h"
#include "dataset/dataset.h"

namespace kovalt {

/// Never holds more than one dense row.
void loadmat(tsparsemat& m, ufile& f);
/// A node-list file gets the columns of the stored cells, in their order.
void savemat(const tsparsemat& m, StagedDataset& f);

using tsparsematds = with_dataset<tsparsemat>;

}  // namespace kovalt

#pragma once

#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "dataset/dataset.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

/// A square dataset as the nonzero cells of its matrices.
struct SparseDataset {
    /// The shape, title and labels, without cells.
    tsmat header;
    std::vector<SparseRows> matrices;
};

/// Matrix k of a dataset whose header is loaded, read a row at a time: O(n + its nonzero cells) memory. A diagonal that
/// is excluded reads as 0. The dataset may have any shape.
[[nodiscard]] SparseRows read_sparse_matrix(tsmatds& dataset, int k, Diagonal diagonal = Diagonal::included);

/// The square of the first n rows and columns of matrix k, n the smaller count, read the same way; rows beyond it are
/// not read.
[[nodiscard]] SparseRows read_sparse_leading_square(tsmatds& dataset, int k);

/// Reads a row at a time, so that no dense matrix is ever held: O(n + the nonzero cells) memory. Throws Error
/// "ERROR: File NAME does not contain a square matrix." for one that is not square, FileError for one that cannot be
/// read.
[[nodiscard]] SparseDataset load_sparse_square(std::string_view name);

}  // namespace kovalt

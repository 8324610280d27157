#pragma once

#include "core/matrix.h"

namespace kovalt {

/// What a block of the image holds.
enum class BlockMethod { average, sum, maximum, minimum, sd, ssq };

/// Which cells count: the cells (i, i) of a square matrix only when the diagonal is included, and never a missing
/// cell. A matrix that is not square counts its diagonal whatever is asked.
struct BlockImageOptions {
    BlockMethod method = BlockMethod::average;
    bool include_diagonal = false;
};

/// The reduced matrix, row classes by column classes (1..kr and 1..kc). An empty block is 0 for Sum, Std Dev and SSQ
/// and missing for the others. One pass over the cells, which skips zeros.
[[nodiscard]] tsmat block_image(const tsmat& data, const tivec& row_classes, const tivec& column_classes, int kr,
                                int kc, const BlockImageOptions& options);

/// The data with every counted cell, missing ones included, replaced by its block's value; the cells (i, i) that the
/// options leave out keep theirs. Every cell is visited once.
void replace_by_blocks(tsmat& data, const tsmat& image, const tivec& row_classes, const tivec& column_classes,
                       bool include_diagonal);

}  // namespace kovalt

#pragma once

#include "core/matrix.h"

namespace kovalt {

// Summaries of a matrix by blocks: the cells whose row is in one class of a row partition and whose column is in one
// class of a column partition. One-mode data pass one partition for both. A class of 0 leaves its row or column out.

/// Which cells a block summary leaves out.
struct BlockCells {
    /// The cells (i, i): by their two indices, also in a matrix that is not square.
    bool include_diagonal = false;
    /// Missing cells; when counted, they enter the sums as they are stored.
    bool skip_missing = true;
    /// Also the largest and smallest cell of each block.
    bool extremes = false;
};

/// The sums, sums of squares and counts of the cells in each block, in double precision (whole counts to 2^53).
struct BlockSums {
    tdmat sums;
    tdmat squares;
    tdmat counts;
    /// Only if asked for: in a block without a cell, -infinity and +infinity.
    tdmat maxima;
    tdmat minima;
};

/// Row classes 0..kr and column classes 0..kc; throws Error for any other, and unless the partitions are as long as
/// the matrix's rows and columns. Costs one pass over the cells, which skips runs of zeros: the counts come from the
/// class sizes.
[[nodiscard]] BlockSums block_sums(const tsmat& data, const tivec& row_classes, const tivec& column_classes, int kr,
                                   int kc, const BlockCells& cells = {});

/// Each block's mean; `empty` for a block without a cell.
[[nodiscard]] tsmat block_means(const BlockSums& blocks, float empty = static_cast<float>(missing));
/// Each block's population standard deviation; `empty` for a block without a cell.
[[nodiscard]] tsmat block_deviations(const BlockSums& blocks, float empty = static_cast<float>(missing));
/// Each block's sum; `empty` for a block without a cell.
[[nodiscard]] tsmat block_totals(const BlockSums& blocks, float empty = 0);
/// Each block's sum of squares (not centred); `empty` for a block without a cell.
[[nodiscard]] tsmat block_squares(const BlockSums& blocks, float empty = 0);
/// Each block's largest or smallest cell, from sums gathered with their extremes; `empty` for a block without a cell.
[[nodiscard]] tsmat block_maxima(const BlockSums& blocks, float empty = static_cast<float>(missing));
[[nodiscard]] tsmat block_minima(const BlockSums& blocks, float empty = static_cast<float>(missing));

/// The mean of the present cells of each block, missing for a block without one, titled "Density Table".
[[nodiscard]] tsmat BlockDensityTable(const tsmat& data, const tivec& row_classes, const tivec& column_classes, int kr,
                                      int kc, bool include_diagonal);

/// The largest class number; 0 for an empty partition or one without a positive number.
[[nodiscard]] int MaxClassNumber(const tivec& partition);

/// One partition for rows and columns, k classes (0: the largest class number), every cell counted as it is stored.
/// Without classes the table is empty. No title.
[[nodiscard]] tsmat PartitionDensityTable(const tsmat& data, const tivec& partition, bool include_diagonal, int k = 0);

/// How a correlation of the data with their block image treats what has no value.
struct BlockImageRules {
    /// The cells (i, i) of a square matrix; a matrix that is not square counts all its cells.
    bool include_diagonal = false;
    /// What an undefined correlation (no pairs, or a series with a standard deviation below 1E-7) gives.
    float undefined = static_cast<float>(missing);
};

/// The product-moment correlation of each present cell with its block's value in the image; a block that holds a
/// missing value drops out, so an image with empty blocks as 0 keeps their cells. One pass over the cells.
[[nodiscard]] float BlockImageCorrelation(const tsmat& data, const tsmat& image, const tivec& row_classes,
                                          const tivec& column_classes, const BlockImageRules& rules = {});

/// The same correlation from the sums of the very cells that it correlates, at the cost of one step per block.
[[nodiscard]] float BlockSumsImageCorrelation(const BlockSums& blocks, const tsmat& image,
                                              float undefined = static_cast<float>(missing));

/// The square of that correlation, missing when it is undefined.
[[nodiscard]] float BlockImageRSquare(const tsmat& data, const tsmat& density, const tivec& row_classes,
                                      const tivec& column_classes, bool include_diagonal);

}  // namespace kovalt

/*
 * Reduces a matrix to one value per block of row and column classes, and can write those values
 * back over the original cells. The two steps share one diagonal rule, so a caller should pass
 * both the same setting.
 */
#include "analysis/groups/blocks/block_image.h"

#include "numeric/blocks/block_density.h"

namespace kovalt {

tsmat block_image(const tsmat& data, const tivec& row_classes, const tivec& column_classes, int kr, int kc,
                  const BlockImageOptions& options) {
    // Extremes are requested only for the two methods that read them.
    const BlockCells cells{
        .include_diagonal = options.include_diagonal || !data.IsSquare(),
        .skip_missing = true,
        .extremes = options.method == BlockMethod::maximum || options.method == BlockMethod::minimum};
    const BlockSums blocks = block_sums(data, row_classes, column_classes, kr, kc, cells);
    switch (options.method) {
        case BlockMethod::average: return block_means(blocks);
        case BlockMethod::sum: return block_totals(blocks);
        case BlockMethod::maximum: return block_maxima(blocks);
        case BlockMethod::minimum: return block_minima(blocks);
        case BlockMethod::sd: return block_deviations(blocks, 0);
        case BlockMethod::ssq: return block_squares(blocks, 0);
    }
    return {};
}

void replace_by_blocks(tsmat& data, const tsmat& image, const tivec& row_classes, const tivec& column_classes,
                       bool include_diagonal) {
    // This repeats the rule in block_image: without it, a rectangular matrix would keep its (i, i)
    // cells although they counted towards the blocks.
    include_diagonal = include_diagonal || !data.IsSquare();
    for (int i = 1; i <= data.nr(); ++i) {
        const std::span<float> cells = data.row(i);
        // Classes start at 1 and a span at 0, so column class 3 reads blocks[2].
        const std::span<const float> blocks = image.row(row_classes[i]);
        for (int j = 1; j <= data.nc(); ++j) {
            if (i != j || include_diagonal) cells[j - 1] = blocks[column_classes[j] - 1];
        }
    }
}

}  // namespace kovalt

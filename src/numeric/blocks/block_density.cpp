#include "numeric/blocks/block_density.h"

#include <algorithm>

#include "base/index_check.h"
#include "base/statistics.h"
#include "core/nonzero_cells.h"

namespace kovalt {
namespace {

tivec class_sizes(const tivec& classes, int k) {
    tivec size(k);
    for (const int c : classes) {
        check_index(c, k);
        ++size[c];
    }
    return size;
}

}  // namespace

BlockSums block_sums(const tsmat& data, const tivec& row_classes, const tivec& column_classes, int kr, int kc,
                     const BlockCells& cells) {
    check_length(row_classes.n(), data.nr());
    check_length(column_classes.n(), data.nc());
    const tivec row_sizes = class_sizes(row_classes, kr);
    const tivec column_sizes = class_sizes(column_classes, kc);
    BlockSums blocks{tdmat(kr, kc), tdmat(kr, kc), tdmat(kr, kc)};
    for (int a = 1; a <= kr; ++a) {
        for (int b = 1; b <= kc; ++b) blocks.counts(a, b) = static_cast<double>(row_sizes[a]) * column_sizes[b];
    }
    for (int i = 1; i <= data.nr(); ++i) {
        const int a = row_classes[i];
        const std::span<double> sums = blocks.sums.row(a);
        const std::span<double> squares = blocks.squares.row(a);
        const std::span<double> counts = blocks.counts.row(a);
        if (!cells.include_diagonal && i <= data.nc()) {
            --counts[column_classes[i] - 1];
        }
        for_each_nonzero(data.row(i), [&](int j, float x) {
            if (i == j && !cells.include_diagonal) return;
            const int b = column_classes[j] - 1;
            if (cells.skip_missing && is_missing(x)) {
                --counts[b];
                return;
            }
            sums[b] += x;
            squares[b] += double{x} * x;
        });
    }
    return blocks;
}

tsmat block_means(const BlockSums& blocks, float empty) {
    tsmat means(blocks.sums.nr(), blocks.sums.nc());
    for (int a = 1; a <= means.nr(); ++a) {
        for (int b = 1; b <= means.nc(); ++b) {
            const double count = blocks.counts(a, b);
            means(a, b) = count < 1 ? empty : static_cast<float>(blocks.sums(a, b) / count);
        }
    }
    return means;
}

tsmat block_deviations(const BlockSums& blocks, float empty) {
    tsmat deviations(blocks.sums.nr(), blocks.sums.nc());
    for (int a = 1; a <= deviations.nr(); ++a) {
        for (int b = 1; b <= deviations.nc(); ++b) {
            const double count = blocks.counts(a, b);
            if (count < 1) {
                deviations(a, b) = empty;
                continue;
            }
            const double mean = blocks.sums(a, b) / count;
            deviations(a, b) = static_cast<float>(std::sqrt(std::max(0.0, blocks.squares(a, b) / count - mean * mean)));
        }
    }
    return deviations;
}

tsmat BlockDensityTable(const tsmat& data, const tivec& row_classes, const tivec& column_classes, int kr, int kc,
                        bool include_diagonal) {
    tsmat density = block_means(block_sums(data, row_classes, column_classes, kr, kc, {include_diagonal, true}));
    density.title = "Density Table";
    return density;
}

int MaxClassNumber(const tivec& partition) {
    int k = 0;
    for (const int c : partition) k = std::max(k, c);
    return k;
}

tsmat PartitionDensityTable(const tsmat& data, const tivec& partition, bool include_diagonal, int k) {
    if (k == 0) k = MaxClassNumber(partition);
    if (k < 1) return {};
    return block_means(block_sums(data, partition, partition, k, k, {include_diagonal, false}));
}

namespace {

/// Missing when undefined.
double image_correlation(const tsmat& data, const tsmat& image, const tivec& row_classes, const tivec& column_classes,
                         bool include_diagonal) {
    check_length(row_classes.n(), data.nr());
    check_length(column_classes.n(), data.nc());
    for (const int a : row_classes) check_index(a, image.nr());
    for (const int b : column_classes) check_index(b, image.nc());
    include_diagonal = include_diagonal || data.nr() != data.nc();
    tcorr accumulator;
    for (int i = 1; i <= data.nr(); ++i) {
        const std::span<const float> cells = data.row(i);
        const std::span<const float> blocks = image.row(row_classes[i]);
        for (int j = 1; j <= data.nc(); ++j) {
            if (i == j && !include_diagonal) continue;
            const float x = cells[j - 1];
            const float y = blocks[column_classes[j] - 1];
            if (!is_missing(x) && !is_missing(y)) accumulator.addrcase(x, y);
        }
    }
    const double r = accumulator.rcalc().corr;
    return r < 1.0000001 ? r : missing;
}

}  // namespace

float BlockImageCorrelation(const tsmat& data, const tsmat& image, const tivec& row_classes,
                            const tivec& column_classes, const BlockImageRules& rules) {
    const double r = image_correlation(data, image, row_classes, column_classes, rules.include_diagonal);
    return is_missing(r) ? rules.undefined : static_cast<float>(r);
}

float BlockImageRSquare(const tsmat& data, const tsmat& density, const tivec& row_classes, const tivec& column_classes,
                        bool include_diagonal) {
    const double r = image_correlation(data, density, row_classes, column_classes, include_diagonal);
    return static_cast<float>(is_missing(r) ? missing : r * r);
}

}  // namespace kovalt

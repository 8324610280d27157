/*
 * Summarises a matrix by the blocks of a row and a column partition, and correlates its cells with
 * an image that has one value per block. block_sums makes one pass over the data; means,
 * deviations, totals, squares and extremes are then read off its result block by block. The image
 * correlation is computed either from the cells themselves or, without returning to them, from
 * those block sums. Classes are numbered from 1, and class 0 leaves a row or column out.
 */
#include "numeric/blocks/block_density.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/index_check.h"
#include "base/statistics.h"
#include "core/nonzero_cells.h"

namespace kovalt {
namespace {

tivec class_sizes(const tivec& classes, int k) {
    tivec size(k);
    for (const int c : classes) {
        if (c == 0) continue;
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
    BlockSums blocks{tdmat(kr, kc), tdmat(kr, kc), tdmat(kr, kc), {}, {}};
    for (int a = 1; a <= kr; ++a) {
        // Counts start as if all cells took part: classes of 3 rows and 4 columns give 12. The
        // diagonal and missing cells are taken off during the pass. Converting to double first
        // keeps the product out of int, where it could overflow.
        for (int b = 1; b <= kc; ++b) blocks.counts(a, b) = static_cast<double>(row_sizes[a]) * column_sizes[b];
    }
    // The zeros are not visited: a block holds one when it has more cells than nonzero ones.
    tdmat nonzeros;
    if (cells.extremes) {
        nonzeros.allocsize(kr, kc);
        blocks.maxima.allocsize(kr, kc);
        blocks.minima.allocsize(kr, kc);
        // Starting from the infinities lets the first nonzero cell set both extremes, whatever its
        // sign.
        std::ranges::fill(blocks.maxima.cells(), -std::numeric_limits<double>::infinity());
        std::ranges::fill(blocks.minima.cells(), std::numeric_limits<double>::infinity());
    }
    for (int i = 1; i <= data.nr(); ++i) {
        const int a = row_classes[i];
        if (a == 0) continue;
        const std::span<double> sums = blocks.sums.row(a);
        const std::span<double> squares = blocks.squares.row(a);
        const std::span<double> counts = blocks.counts.row(a);
        // The diagonal cell is taken off here, by position, because a zero there is not visited
        // below. The bound on i matters for a matrix with more rows than columns.
        if (!cells.include_diagonal && i <= data.nc() && column_classes[i] != 0) {
            --counts[column_classes[i] - 1];
        }
        for_each_nonzero(data.row(i), [&](int j, float x) {
            // This test must come before the one for missing cells, or a missing diagonal cell
            // would be taken off the count twice.
            if (i == j && !cells.include_diagonal) return;
            const int b = column_classes[j] - 1;
            if (b < 0) return;
            if (cells.skip_missing && is_missing(x)) {
                --counts[b];
                return;
            }
            sums[b] += x;
            // Widening one factor makes the square exact in double; a float product could round or
            // overflow.
            squares[b] += double{x} * x;
            if (cells.extremes) {
                double& largest = blocks.maxima(a, b + 1);
                double& smallest = blocks.minima(a, b + 1);
                largest = std::max<double>(largest, x);
                smallest = std::min<double>(smallest, x);
                ++nonzeros(a, b + 1);
            }
        });
    }
    if (cells.extremes) {
        for (int a = 1; a <= kr; ++a) {
            for (int b = 1; b <= kc; ++b) {
                // Cells 5, 7 and an unvisited 0 give a count of 3 against 2 nonzeros, so the
                // smallest becomes 0 and the largest stays 7. Where the nonzero cells are all
                // negative, it is the largest that rises to 0.
                if (blocks.counts(a, b) <= nonzeros(a, b)) continue;
                blocks.maxima(a, b) = std::max(blocks.maxima(a, b), 0.0);
                blocks.minima(a, b) = std::min(blocks.minima(a, b), 0.0);
            }
        }
    }
    return blocks;
}

namespace {

/// A table of one value for each block that has cells: value(sum, sum of squares, count).
template <class Value>
tsmat per_block(const BlockSums& blocks, float empty, Value value) {
    tsmat table(blocks.sums.nr(), blocks.sums.nc());
    for (int a = 1; a <= table.nr(); ++a) {
        for (int b = 1; b <= table.nc(); ++b) {
            const double count = blocks.counts(a, b);
            table(a, b) = count < 1 ? empty : static_cast<float>(value(blocks.sums(a, b), blocks.squares(a, b), count));
        }
    }
    return table;
}

}  // namespace

tsmat block_means(const BlockSums& blocks, float empty) {
    return per_block(blocks, empty, [](double sum, double, double count) { return sum / count; });
}

tsmat block_deviations(const BlockSums& blocks, float empty) {
    return per_block(blocks, empty, [](double sum, double squares, double count) {
        const double mean = sum / count;
        // Cells 1 and 3 have sum 4 and squares 10: 10 / 2 - 2 * 2 = 1. Rounding may leave a tiny
        // negative number when all cells are equal, and the floor keeps it out of the root.
        return std::sqrt(std::max(0.0, squares / count - mean * mean));
    });
}

tsmat block_totals(const BlockSums& blocks, float empty) {
    return per_block(blocks, empty, [](double sum, double, double) { return sum; });
}

tsmat block_squares(const BlockSums& blocks, float empty) {
    return per_block(blocks, empty, [](double, double squares, double) { return squares; });
}

namespace {

tsmat per_block_cell(const BlockSums& blocks, const tdmat& values, float empty) {
    // block_sums sizes the extremes only on request, so a row count that differs from that of the
    // counts shows that they were not gathered.
    if (values.nr() != blocks.counts.nr()) throw std::logic_error("The block sums were gathered without extremes.");
    tsmat table(values.nr(), values.nc());
    for (int a = 1; a <= table.nr(); ++a) {
        for (int b = 1; b <= table.nc(); ++b) {
            table(a, b) = blocks.counts(a, b) < 1 ? empty : static_cast<float>(values(a, b));
        }
    }
    return table;
}

}  // namespace

tsmat block_maxima(const BlockSums& blocks, float empty) { return per_block_cell(blocks, blocks.maxima, empty); }

tsmat block_minima(const BlockSums& blocks, float empty) { return per_block_cell(blocks, blocks.minima, empty); }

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
    // Missing cells are not skipped here, unlike in BlockDensityTable, so they enter both the sums
    // and the counts.
    return block_means(block_sums(data, partition, partition, k, k, {include_diagonal, false}));
}

namespace {

/// Missing when undefined.
double image_correlation(const tsmat& data, const tsmat& image, const tivec& row_classes, const tivec& column_classes,
                         bool include_diagonal) {
    check_length(row_classes.n(), data.nr());
    check_length(column_classes.n(), data.nc());
    // Checking the classes once up front lets the loops below use them as plain subscripts into
    // the image.
    for (const int a : row_classes) {
        if (a != 0) check_index(a, image.nr());
    }
    for (const int b : column_classes) {
        if (b != 0) check_index(b, image.nc());
    }
    include_diagonal = include_diagonal || data.nr() != data.nc();
    tcorr accumulator;
    for (int i = 1; i <= data.nr(); ++i) {
        if (row_classes[i] == 0) continue;
        const std::span<const float> cells = data.row(i);
        const std::span<const float> blocks = image.row(row_classes[i]);
        for (int j = 1; j <= data.nc(); ++j) {
            if ((i == j && !include_diagonal) || column_classes[j] == 0) continue;
            const float x = cells[j - 1];
            const float y = blocks[column_classes[j] - 1];
            if (!is_missing(x) && !is_missing(y)) accumulator.addrcase(x, y);
        }
    }
    const double r = accumulator.rcalc().corr;
    // The large missing code fails this test, as a NaN does; the margin above 1 lets through a
    // perfect correlation that rounding has raised slightly.
    return r < 1.0000001 ? r : missing;
}

}  // namespace

float BlockImageCorrelation(const tsmat& data, const tsmat& image, const tivec& row_classes,
                            const tivec& column_classes, const BlockImageRules& rules) {
    const double r = image_correlation(data, image, row_classes, column_classes, rules.include_diagonal);
    return is_missing(r) ? rules.undefined : static_cast<float>(r);
}

float BlockSumsImageCorrelation(const BlockSums& blocks, const tsmat& image, float undefined) {
    double n = 0, sx = 0, sxx = 0, sy = 0, syy = 0, sxy = 0;
    for (int a = 1; a <= image.nr(); ++a) {
        for (int b = 1; b <= image.nc(); ++b) {
            const double y = image(a, b), count = blocks.counts(a, b);
            if (is_missing(image(a, b)) || count < 1) continue;
            n += count;
            sx += blocks.sums(a, b);
            sxx += blocks.squares(a, b);
            // All cells of a block are paired with the same y, so y counts once per cell: 2 cells
            // with sum 5 under y = 3 add 6 to sy, 18 to syy and 15 to sxy.
            sy += count * y;
            syy += count * y * y;
            sxy += y * blocks.sums(a, b);
        }
    }
    if (n == 0) return undefined;
    const double mx = sx / n, my = sy / n;
    const double vx = sxx / n - mx * mx, vy = syy / n - my * my;
    // As for tcorr: a standard deviation below 1E-7 counts as none.
    if (vx < 1e-14 || vy < 1e-14) return undefined;
    return static_cast<float>((sxy / n - mx * my) / std::sqrt(vx * vy));
}

float BlockImageRSquare(const tsmat& data, const tsmat& density, const tivec& row_classes, const tivec& column_classes,
                        bool include_diagonal) {
    const double r = image_correlation(data, density, row_classes, column_classes, include_diagonal);
    // The missing code is passed on as it is, since the square of 1E38 would not fit a float.
    return static_cast<float>(is_missing(r) ? missing : r * r);
}

}  // namespace kovalt

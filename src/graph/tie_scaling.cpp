/*
 * Rescales matrices by row or as a whole, or adds up mirrored cells, reading missing cells as 0.
 * Both row scalings share one routine and differ only in the fold that yields the divisor.
 */
#include "graph/tie_scaling.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/cell_loops.h"
#include "dataset/dataset.h"

namespace kovalt {
namespace {

constexpr double least_divisor = 1e-7;

/// The divisor of a row is `fold` over its cells, starting from 0.
template <class Fold>
tsmat scale_rows(const tsmat& m, Diagonal diagonal, Fold fold) {
    diagonal = if_square(m, diagonal);
    tsmat scaled(m.nr(), m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        double divisor = 0;
        // The row 1, missing, 3 has the divisor 3 by maximum and 4 by sum, and becomes 1/3, 0, 1
        // or 0.25, 0, 0.75.
        for_each_in_line(m.row(i), i, diagonal, [&](double cell) { divisor = fold(divisor, zero_if_missing(cell)); });
        if (std::abs(divisor) <= least_divisor) continue;
        std::ranges::transform(m.row(i), scaled.row(i).begin(),
                               [divisor](float cell) { return static_cast<float>(zero_if_missing(cell) / divisor); });
        // The transform above covers the whole row, so an excluded diagonal cell has to be cleared
        // again.
        if (diagonal == Diagonal::excluded) scaled(i, i) = 0;
    }
    return scaled;
}

}  // namespace

tsmat RowMaxScale(const tsmat& m, Diagonal diagonal) { return scale_rows(m, diagonal, std::ranges::max); }

tsmat RowSumScale(const tsmat& m, Diagonal diagonal) { return scale_rows(m, diagonal, std::plus{}); }

void MatrixMaxScale(tsmat& m, Diagonal diagonal) {
    diagonal = if_square(m, diagonal);
    // Starting from 0 leaves a matrix without positive cells undivided, though its missing cells
    // still become 0.
    float largest = 0;
    for_each_cell(m, diagonal, [&](float& cell) {
        cell = zero_if_missing(cell);
        largest = std::max(largest, cell);
    });
    if (largest > least_divisor) for_each_cell(m, diagonal, [largest](float& cell) { cell /= largest; });
}

void SumSymmetrize(tsmat& m) {
    require_square(m);
    for_each_mirrored_pair(m, [](float& below, float& above) {
        const float sum = zero_if_missing(below) + zero_if_missing(above);
        below = above = is_missing(sum) ? missing_as<float> : sum;
    });
}

}  // namespace kovalt

/*
 * Computes how strongly ties or tie strengths keep within groups, from block totals instead of
 * from single pairs. Both kinds of data go through block_sums, and `split` then folds the k x k
 * blocks into a same-group and a different-group total. Valued data return early with a
 * correlation; binary data are first reduced to 0 and 1 and end in a fourfold table.
 */
#include "analysis/groups/mixing/homophily.h"

#include <cmath>

#include "base/values.h"
#include "numeric/blocks/block_density.h"

namespace kovalt {
namespace {

struct SameAndDifferent {
    double same = 0;
    double different = 0;
};

// Blocks on the main diagonal join a group with itself, so they go to `same` and the rest to
// `different`. It serves for sums and counts alike.
SameAndDifferent split(const tdmat& by_block) {
    SameAndDifferent split;
    for (int a = 1; a <= by_block.nr(); ++a) {
        for (int b = 1; b <= by_block.nc(); ++b) (a == b ? split.same : split.different) += by_block(a, b);
    }
    return split;
}

tsmat ties_of(const tsmat& data) {
    tsmat ties(data.nr(), data.nc());
    for (std::size_t c = 0; c < data.cells().size(); ++c) {
        const float x = data.cells()[c];
        // Under the default rounding mode halves go to the even number, so 0.5 is no tie but 0.6
        // and 1.5 are. Negative values are no ties either.
        ties.cells()[c] = !is_missing(x) && std::nearbyint(x) >= 1;
    }
    return ties;
}

tsmat as_table(const tdmat& sums) {
    tsmat table(sums.nr(), sums.nc());
    std::ranges::transform(sums.cells(), table.cells().begin(), [](double x) { return static_cast<float>(x); });
    return table;
}

}  // namespace

Homophily homophily(const tsmat& data, const tivec& groups, int k, HomophilyData kind, bool include_diagonal) {
    Homophily result;
    if (kind == HomophilyData::valued) {
        const BlockSums blocks = block_sums(data, groups, groups, k, k, {include_diagonal, true});
        result.group_table = as_table(blocks.sums);
        const auto [within, between] = split(blocks.sums);
        result.ei_index = within + between == 0 ? missing : (between - within) / (between + within);
        // The correlation of x with an indicator s of the same group, from the moments of the blocks.
        double n = 0, sum = 0, squares = 0;
        for (std::size_t c = 0; c < blocks.sums.cells().size(); ++c) {
            n += blocks.counts.cells()[c];
            sum += blocks.sums.cells()[c];
            squares += blocks.squares.cells()[c];
        }
        // Since s is 0 or 1, its sum and its sum of squares both equal the number of same-group
        // cells, and the sum of x times s is `within`. No second pass over the data is needed.
        const double same = split(blocks.counts).same;
        if (n == 0) {
            result.correlation = missing;
            return result;
        }
        const double mean_x = sum / n, mean_s = same / n;
        // Rounding can push a variance slightly below zero, which the square root would turn into
        // NaN.
        const double sd_x = std::sqrt(std::max(0.0, squares / n - mean_x * mean_x));
        const double sd_s = std::sqrt(std::max(0.0, mean_s - mean_s * mean_s));
        // With 12 cells, of which the 4 within groups hold 1 and the others 0, both means are 1/3,
        // the covariance and both variances are 2/9, and the result is 1. Constant strengths or a
        // single kind of pair leave no spread, hence missing.
        result.correlation = sd_x < 1e-7 || sd_s < 1e-7 ? missing : (within / n - mean_x * mean_s) / (sd_x * sd_s);
        return result;
    }
    const BlockSums blocks = block_sums(ties_of(data), groups, groups, k, k, {include_diagonal, false});
    result.group_table = as_table(blocks.sums);
    const auto [d, c] = split(blocks.sums);
    const auto [same_pairs, different_pairs] = split(blocks.counts);
    // Pairs without a tie are what remains of the pair counts. If 3 of 4 same-group pairs and 1 of
    // 8 others are tied, then d = 3, c = 1, b = 1 and a = 7.
    const double b = same_pairs - d, a = different_pairs - c;
    result.pairs(1, 1) = static_cast<float>(d);
    result.pairs(1, 2) = static_cast<float>(c);
    result.pairs(2, 1) = static_cast<float>(b);
    result.pairs(2, 2) = static_cast<float>(a);
    result.ei_index = c + d == 0 ? missing : (c - d) / (c + d);
    // The product of the four margins is 0 when a row or column is empty, as with a single group,
    // and pbsc then keeps its 0. The numbers above give (21 - 1) / sqrt(1024) = 0.625, and a Q of
    // 20 / 22, about 0.909.
    if (const double product = (d + b) * (c + a) * (c + d) * (b + a); product > 0) {
        result.pbsc = (d * a - c * b) / std::sqrt(product);
    }
    if (const double denominator = d * a + c * b; denominator > 0) result.yules_q = (d * a - c * b) / denominator;
    return result;
}

}  // namespace kovalt

/*
 * Fits a least-squares model of tie values on pairs of groups and tests it by relabelling the
 * nodes. A design holds one row per block of groups, so a fit needs only each block's count, sum
 * and sum of squares, not the single dyads. anova_density_test fits the observed groups first,
 * derives the standardized coefficients and fitted values from that fit, then refits for each
 * permuted grouping and counts the results at least as extreme. One fitter serves all the fits, so
 * its factored matrix can be reused.
 */
#include "analysis/groups/categorical/anova_density.h"

#include <cmath>
#include <optional>

#include "base/values.h"
#include "core/shuffle.h"
#include "numeric/blocks/group_ties.h"
#include "numeric/linear/inversion.h"
#include "numeric/significance/permutation_test.h"
#include "platform/error.h"

namespace kovalt {

DensityModelDesign density_model_design(DensityModel model, int k) {
    // Numbers the blocks row by row from 1: with k = 3, block (2, 3) is row 6. The fits read
    // cells() in this same order.
    const auto block = [k](int r, int s) { return (r - 1) * k + s; };
    DensityModelDesign design;
    const auto shape = [&](int predictors) {
        design.rows.allocsize(k * k, predictors + 1);
        for (int row = 1; row <= k * k; ++row) design.rows(row, predictors + 1) = 1;
    };
    switch (model) {
        case DensityModel::constant_homophily:
            shape(1);
            for (int r = 1; r <= k; ++r) design.rows(block(r, r), 1) = 1;
            design.labels = {"In-group", "Intercept"};
            break;
        case DensityModel::variable_homophily:
            shape(k);
            for (int r = 1; r <= k; ++r) {
                design.rows(block(r, r), r) = 1;
                design.labels.push_back("Group " + std::to_string(r));
            }
            // The empty label fills the intercept's place, so that labels and columns stay equal
            // in number.
            design.labels.emplace_back();
            break;
        case DensityModel::structural_blockmodel:
            // The block (k, k) is the reference, which loads on the intercept alone.
            shape(k * k - 1);
            for (int r = 1; r <= k; ++r) {
                for (int s = 1; s <= k; ++s) {
                    // The last block gets no column of its own, as a column for it would make the
                    // block columns add up to the intercept and leave the cross products singular.
                    // Its label falls in the intercept's place.
                    if (block(r, s) < k * k) design.rows(block(r, s), block(r, s)) = 1;
                    design.labels.push_back(std::to_string(r) + "-" + std::to_string(s));
                }
            }
            break;
        case DensityModel::core_periphery_1:
            shape(1);
            design.rows(block(1, 1), 1) = 1;
            design.labels = {"Core", "Intercept"};
            break;
        case DensityModel::core_periphery_2:
            shape(1);
            for (int r = 1; r <= k; ++r) design.rows(block(1, r), 1) = design.rows(block(r, 1), 1) = 1;
            design.labels = {"Non-Periphery", "Intercept"};
            break;
    }
    return design;
}

namespace {

/// What one arrangement gives each block: its dyads with a value, and their sum and sum of squares.
struct BlockData {
    tdmat counts;
    ArcBlockSums sums;
};

struct Fit {
    std::vector<double> b;
    double r_square;
};

// Solves the normal equations from block totals, and keeps the factors between calls because the
// cross products depend on the counts but not on the tie values.
class DensityModelFitter {
public:
    DensityModelFitter(const DensityModelDesign& design) : design_(design), p_(design.rows.nc()) {}

    Fit fit(const BlockData& data) {
        // Factors again only if some block's count has changed. Relabelling keeps the group sizes,
        // so without missing cells the first factoring serves every arrangement.
        if (!factors_ || !std::ranges::equal(data.counts.cells(), factored_counts_.cells())) factor(data.counts);
        tdmat xty(p_, 1);
        double sum = 0, squares = 0, m = 0;
        for (int block = 1; block <= design_.rows.nr(); ++block) {
            const double block_sum = data.sums.sums.cells()[block - 1];
            sum += block_sum;
            squares += data.sums.squares.cells()[block - 1];
            m += data.counts.cells()[block - 1];
            for (int j = 1; j <= p_; ++j) xty(j, 1) += design_.rows(block, j) * block_sum;
        }
        const tdmat b = LuBackSubstitute(*factors_, xty);
        double explained = 0;
        Fit fit{std::vector<double>(p_), missing};
        for (int j = 1; j <= p_; ++j) {
            fit.b[j - 1] = b(j, 1);
            // At the least-squares solution this product is the sum of squares of the fitted
            // values, so squares - explained is the residual sum of squares.
            explained += b(j, 1) * xty(j, 1);
        }
        // The total is taken about the mean. With squares 10, sum 6 and m 9 it is 10 - 36 / 9 = 6;
        // if explained is 7, the residual is 3 and R-square is (6 - 3) / 6 = 0.5.
        const double total = squares - sum * sum / m;
        if (total > 0) fit.r_square = (total - (squares - explained)) / total;
        return fit;
    }

private:
    void factor(const tdmat& counts) {
        tdmat xtx(p_, p_);
        for (int block = 1; block <= design_.rows.nr(); ++block) {
            const double count = counts.cells()[block - 1];
            if (count == 0) continue;
            for (int i = 1; i <= p_; ++i) {
                const double xi = design_.rows(block, i);
                if (xi == 0) continue;
                // Each block adds its row's products once per dyad, hence the weight by count.
                for (int j = 1; j <= p_; ++j) xtx(i, j) += count * xi * design_.rows(block, j);
            }
        }
        factors_ = LuDecompose(xtx);
        if (!factors_ || factors_->singular) {
            throw Error("ERROR: The model cannot be fitted: one of its variables has no dyad or repeats others.");
        }
        factored_counts_ = counts;
    }

    // Held by reference, so the design must outlive the fitter.
    const DensityModelDesign& design_;
    int p_;
    std::optional<LuFactors<double>> factors_;
    tdmat factored_counts_;
};

}  // namespace

AnovaDensityTest anova_density_test(const tsmat& network, const tivec& groups, int k, const DensityModelDesign& design,
                                    const AnovaDensityOptions& options, SystemGenerator& generator) {
    const int n = network.nr();
    const ValuedArcs arcs = valued_arcs_of(network, options.diagonal);
    tivec sizes(k);
    for (const int g : groups) ++sizes[g];
    tdmat dyads(k, k);
    for (int r = 1; r <= k; ++r) {
        for (int s = 1; s <= k; ++s) {
            // Ordered pairs of nodes: groups of 3 and 2 give 6 between them, and the group of 3
            // gives 9 within it, or 6 when the diagonal is left out. The cast comes first so that
            // the product is taken in double.
            dyads(r, s) = static_cast<double>(sizes[r]) * sizes[s] - (r == s && !options.diagonal ? sizes[r] : 0);
        }
    }
    const auto block_data = [&](const tivec& group_of_node) {
        BlockData data{dyads, arc_block_sums(arcs, group_of_node, k)};
        for (std::size_t c = 0; c < data.counts.cells().size(); ++c) {
            // Missing cells leave the count of the block they fall in under this grouping, which
            // is why the counts are worked out anew for each arrangement.
            data.counts.cells()[c] -= data.sums.missing_cells.cells()[c];
        }
        return data;
    };

    DensityModelFitter fitter(design);
    const BlockData observed_data = block_data(groups);
    const Fit observed = fitter.fit(observed_data);
    const int p = design.rows.nc();
    AnovaDensityTest test;
    test.coefficients = observed.b;
    test.r_square = observed.r_square;

    // Spreads of the model's columns and of the values, over the observed dyads.
    double m = 0, sum = 0, squares = 0;
    std::vector<double> column_sum(p), column_squares(p);
    for (int block = 1; block <= k * k; ++block) {
        const double count = observed_data.counts.cells()[block - 1];
        m += count;
        sum += observed_data.sums.sums.cells()[block - 1];
        squares += observed_data.sums.squares.cells()[block - 1];
        for (int j = 1; j <= p; ++j) {
            column_sum[j - 1] += count * design.rows(block, j);
            column_squares[j - 1] += count * design.rows(block, j) * design.rows(block, j);
        }
    }
    test.observations = m;
    const double predictors = p - 1;
    // Charges for the predictors: R-square 0.5 with 11 dyads and one predictor gives 1 - 0.5 * 10
    // / 9, about 0.444.
    test.adjusted_r_square =
        is_missing(test.r_square) ? missing : 1 - (1 - test.r_square) * (m - 1) / (m - predictors - 1);
    // Rounding can bring the variance of equal values slightly below zero, and the clamp keeps the
    // root from giving NaN.
    const double sd_y = std::sqrt(std::max(0.0, squares / m - (sum / m) * (sum / m)));
    test.standardized.assign(p, 0);
    for (int j = 0; j + 1 < p; ++j) {
        const double mean = column_sum[j] / m;
        const double sd = std::sqrt(std::max(0.0, column_squares[j] / m - mean * mean));
        // Rescales to standard deviations: a coefficient of 0.4 with sd 0.5 and sd_y 0.25 becomes
        // 0.8. Where the values do not vary it stays 0.
        if (sd_y > 0) test.standardized[j] = test.coefficients[j] * sd / sd_y;
    }

    // Every dyad of a block has the block's fitted value.
    std::vector<float> fitted(static_cast<std::size_t>(k) * k + 1);
    // Blocks count from 1, so slot 0 of the vector is unused.
    for (int block = 1; block <= k * k; ++block) {
        double sum = 0;
        for (int j = 1; j <= p; ++j) sum += design.rows(block, j) * test.coefficients[j - 1];
        fitted[block] = static_cast<float>(sum);
    }
    test.expected.allocsize(n, n);
    for (int a = 1; a <= n; ++a) {
        const std::span<float> row = test.expected.row(a);
        // Offset of the row of blocks of a's group: with k = 3, a in group 2 and b in group 3 read
        // fitted[3 + 3], block 6.
        const int first = (groups[a] - 1) * k;
        for (int b = 1; b <= n; ++b) row[b - 1] = fitted[first + groups[b]];
        if (!options.diagonal) row[a - 1] = 0;
    }

    // The observed arrangement is the first of those counted.
    test.r_square_count = 1;
    test.as_large.assign(p, 1);
    test.as_small.assign(p, 1);
    // Reused by all arrangements without clearing, since a permutation writes every entry.
    tivec relabelled(n);
    const auto shuffle = [&](tivec& q) { swap_each_with_any_once_seeded(q, generator); };
    for_each_permutation(n, {.count = std::max(options.arrangements - 1, 0)}, shuffle, [&](const tivec& q) {
        // Dyad (a, b) takes the cell (q(a), q(b)), so node q(a) is in the group of a.
        for (int a = 1; a <= n; ++a) relabelled[q[a]] = groups[a];
        const Fit permuted = fitter.fit(block_data(relabelled));
        test.r_square_count += permuted.r_square >= test.r_square;
        for (int j = 0; j < p; ++j) {
            // A tie with the observed coefficient counts on both sides, so the two counts can add
            // up to more than the arrangements.
            test.as_large[j] += permuted.b[j] >= test.coefficients[j];
            test.as_small[j] += test.coefficients[j] >= permuted.b[j];
        }
    });
    return test;
}

}  // namespace kovalt

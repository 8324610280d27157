/*
 * Draws and fits matrices under constraints on their row and column totals, and counts how columns
 * occur together. The column-marginal draw and its expected totals share one rule, that a row
 * needs five 1s, and have to change together. RandomBinaryMatrix sets the observed 1s apart once
 * and then lays them out anew in each draw, while FitToMarginals searches without random numbers
 * by switching cells.
 */
#include "analysis/change/marginals/marginal_draws.h"

#include <algorithm>
#include <array>

#include "core/shuffle.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr int fewest_ones = 5;

// The values run from 1 to n, as they serve as row and column numbers of matrices that count from
// 1.
tivec identity_order(int n) {
    tivec order(n);
    for (int k = 1; k <= n; ++k) order[k] = k;
    return order;
}

// With fewer than five positive totals the redraw loop of column_marginal_matrix would never end,
// and the division by row_stands would be by zero.
void require_rows_that_can_stand(std::span<const int> totals) {
    if (std::ranges::count_if(totals, [](int total) { return total > 0; }) < fewest_ones)
        throw Error("ERROR: Fewer than five column totals are positive, so no row can hold the five 1s it needs.");
}

/// The chances that a row of independent cells holds 0, 1, ..., fewest_ones - 1 ones, and then fewest_ones or more.
using OnesCount = std::array<double, fewest_ones + 1>;

// Adds one independent cell to the distribution. The last entry stands for five or more, so it
// keeps its whole chance whatever the cell holds. Starting from no cells, chances 0.3 and 0.5 give
// 0.35 for no ones, 0.5 for one and 0.15 for two.
OnesCount with_cell(const OnesCount& before, double p) {
    OnesCount after{};
    for (int ones = 0; ones <= fewest_ones; ++ones) {
        after[ones] += before[ones] * (ones == fewest_ones ? 1 : 1 - p);
        if (ones < fewest_ones) after[ones + 1] += before[ones] * p;
    }
    return after;
}

}  // namespace

timat column_marginal_matrix(std::span<const int> totals, int rows, SystemGenerator& generator) {
    require_rows_that_can_stand(totals);
    const int n = static_cast<int>(totals.size());
    timat m(rows, n);
    for (int i = 1; i <= rows; ++i) {
        const std::span<int> row = m.row(i);
        for (int ones = 0; ones < fewest_ones;) {
            checkpoint();
            // A short row is thrown away whole rather than topped up; expected_column_totals
            // relies on this when it conditions on the row's count.
            ones = 0;
            for (int b = 0; b < n; ++b) {
                row[b] = generator.real() < static_cast<double>(totals[b]) / rows;
                ones += row[b];
            }
        }
    }
    return m;
}

std::vector<double> expected_column_totals(std::span<const int> totals, int rows) {
    require_rows_that_can_stand(totals);
    const std::size_t n = totals.size();
    std::vector<double> p(n);
    // The clamp mirrors the draw, where a total above rows makes a certain 1 and a negative total
    // never gives one.
    for (std::size_t b = 0; b < n; ++b) p[b] = std::clamp(static_cast<double>(totals[b]) / rows, 0.0, 1.0);
    // The counts of the cells before each column and after it, so that each column's others are one product.
    std::vector<OnesCount> before(n + 1), after(n + 1);
    // With no cells on a side, zero ones are certain.
    before[0][0] = after[n][0] = 1;
    for (std::size_t b = 0; b < n; ++b) before[b + 1] = with_cell(before[b], p[b]);
    for (std::size_t b = n; b-- > 0;) after[b] = with_cell(after[b + 1], p[b]);
    const double row_stands = before[n][fewest_ones];
    std::vector<double> expected(n);
    for (std::size_t b = 0; b < n; ++b) {
        double others_enough = 0;
        for (int left = 0; left <= fewest_ones; ++left) {
            for (int right = 0; right <= fewest_ones; ++right) {
                // Column b supplies one 1 itself, so the others need four: 1 on the left and 3 on
                // the right suffice, 1 and 2 do not.
                if (left + right >= fewest_ones - 1) others_enough += before[b][left] * after[b + 1][right];
            }
        }
        // This is the chance of a 1 in column b given that the row stands, times the rows. Five
        // columns with total 2 over 4 rows have p = 0.5, so the result is 4 * 0.5 * (1/16) /
        // (1/32) = 4: a standing row must be full.
        expected[b] = rows * p[b] * others_enough / row_stands;
    }
    return expected;
}

RandomBinaryMatrix::RandomBinaryMatrix(const timat& observed)
    : fixed_(observed),
      rows_(observed.nr()),
      columns_(observed.nc()),
      row_ones_(observed.nr()),
      column_ones_(observed.nc()),
      row_order_(identity_order(observed.nr())),
      column_order_(identity_order(observed.nc())) {
    for (int i = 1; i <= observed.nr(); ++i) {
        const std::span<int> row = fixed_.row(i);
        for (int j = 0; j < observed.nc(); ++j) {
            rows_[i - 1] += row[j];
            columns_[j] += row[j];
            // The totals above take in cells of other values, but only 1s are counted for placing
            // and cleared from fixed_.
            if (row[j] != 1) continue;
            ++row_ones_[i - 1];
            ++column_ones_[j];
            row[j] = 0;
        }
    }
}

timat RandomBinaryMatrix::draw(SystemGenerator& generator) {
    const int nr = static_cast<int>(rows_.size()), nc = static_cast<int>(columns_.size());
    // A cell of another value is neither 0 nor 1, so the fill and the swaps below pass it by.
    timat x = fixed_;
    // The orders are members and stay shuffled between calls, so a draw depends on the earlier
    // draws of this object as well as on the generator.
    swap_each_with_later(row_order_, generator);
    swap_each_with_later(column_order_, generator);
    std::vector<int> placed(nc);
    for (const int i : row_order_) {
        checkpoint();
        for (int one = 0; one < row_ones_[i - 1]; ++one) {
            int best = 0, best_deficit = 0;
            for (const int j : column_order_) {
                const int deficit = column_ones_[j - 1] - placed[j - 1];
                // A column without a deficit is never chosen, so no column receives more 1s than
                // observed. On equal deficits the first in the shuffled order wins.
                if (x(i, j) == 0 && deficit > best_deficit) best = j, best_deficit = deficit;
            }
            // Columns count from 1, so 0 means that no open cell is left in a column still lacking
            // 1s.
            if (best == 0) break;
            x(i, best) = 1;
            ++placed[best - 1];
        }
    }
    swap_each_with_later(column_order_, generator);
    // The sweep below does not read the row order; this shuffle advances the generator and sets
    // where the next draw starts.
    swap_each_with_later(row_order_, generator);
    for (int i = 2; i <= nr; ++i) {
        checkpoint();
        for (int h = 1; h < i; ++h) {
            int a = 0, b = 0;
            for (const int j : column_order_) {
                if (a == 0 && x(i, j) == 1 && x(h, j) == 0) a = j;
                if (b == 0 && x(i, j) == 0 && x(h, j) == 1) b = j;
                if (a != 0 && b != 0) break;
            }
            if (a == 0 || b == 0) continue;
            // Row i gives its 1 in column a to row h and takes the one in column b, so both row
            // sums and both column sums stay the same.
            x(i, a) = 0, x(h, a) = 1, x(i, b) = 1, x(h, b) = 0;
        }
    }
    return x;
}

std::vector<Cooccurrence> column_cooccurrences(const timat& m) {
    const int nc = m.nc();
    std::vector<Cooccurrence> together(static_cast<std::size_t>(nc) * nc);
    std::vector<int> nonzero;
    for (int i = 1; i <= m.nr(); ++i) {
        const std::span<const int> row = m.row(i);
        nonzero.clear();
        for (int j = 0; j < nc; ++j) {
            if (row[j] != 0) nonzero.push_back(j);
        }
        for (std::size_t p = 1; p < nonzero.size(); ++p) {
            // The list ascends, so a > b holds and the sums land below the diagonal: with three
            // columns, the pair 2 and 0 goes to index 6.
            const int a = nonzero[p];
            for (std::size_t q = 0; q < p; ++q) {
                const int b = nonzero[q];
                together[static_cast<std::size_t>(a) * nc + b] += Cooccurrence{std::int64_t{row[a]} * row[b]};
            }
        }
    }
    return together;
}

FittedMarginals FitToMarginals(const timat& input) {
    const int nr = input.nr(), nc = input.nc();
    std::vector<std::int64_t> row_target(nr), column_target(nc), row_sum(nr), column_sum(nc);
    int lo = 0, hi = 0;
    bool first = true;
    for (int i = 1; i <= nr; ++i) {
        for (int j = 1; j <= nc; ++j) {
            const int cell = input(i, j);
            row_target[i - 1] += cell;
            column_target[j - 1] += cell;
            // The first cell sets both extremes; starting from 0 would bring in a value that the
            // input may not hold.
            lo = first ? cell : std::min(lo, cell);
            hi = first ? cell : std::max(hi, cell);
            first = false;
        }
    }
    const auto square = [](std::int64_t x) { return x * x; };
    // The deviation of a row enters once for each of its cells, and so does that of a column.
    const auto misfit = [&](int i, int j) {
        return square(column_sum[j] - column_target[j]) + square(row_sum[i] - row_target[i]);
    };
    FittedMarginals result{timat(nr, nc), 0};
    timat& m = result.cells;
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) result.fit += misfit(i, j);
    }
    // The running total of the fit decides when to stop, as the passes have always done.
    std::int64_t running = result.fit;
    for (std::int64_t pass = 0; pass < INT32_MAX; ++pass) {
        checkpoint();
        int improvements = 0;
        for (int i = 0; i < nr; ++i) {
            for (int j = 0; j < nc; ++j) {
                int& cell = m(i + 1, j + 1);
                const std::int64_t before = misfit(i, j);
                // With extremes 0 and 1 the change is 1 for a cell of 0 and -1 for a cell of 1.
                const int change = hi + lo - 2 * cell;
                row_sum[i] += change, column_sum[j] += change;
                const std::int64_t after = misfit(i, j);
                // A switch that leaves the misfit equal is undone. Each one kept lowers the total
                // of squared row and column deviations, so the passes cannot cycle.
                if (after < before) {
                    cell += change;
                    ++improvements;
                    running += after - before;
                } else {
                    row_sum[i] -= change, column_sum[j] -= change;
                }
            }
        }
        if (running < 1e-7 || improvements == 0) break;
    }
    // The running total follows only the visited cells, although a switch also alters the misfit
    // of others in its row and column. For a 2 by 2 identity input it goes from 8 to 4 while the
    // true fit reaches 0, so the fit is summed afresh.
    result.fit = 0;
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) result.fit += misfit(i, j);
    }
    return result;
}

}  // namespace kovalt

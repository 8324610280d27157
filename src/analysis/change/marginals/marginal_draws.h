#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

/// A random 0/1 matrix of `rows` rows in which cell (i, b) is 1 when a draw from the generator lies below
/// totals[b] / rows, drawn column after column along each row; a row with fewer than five 1s is drawn again, polling
/// STOP. Throws Error if fewer than five totals are positive, for no row could stand.
[[nodiscard]] timat column_marginal_matrix(std::span<const int> totals, int rows, SystemGenerator& generator);

/// What each column of such a matrix holds on average. A row stands only with five 1s, so column b's expectation is
/// not its total t but t P(the other columns hold four or more) / P(the row holds five or more), from the distribution
/// of a row's count of 1s as a sum of independent draws with unequal chances, followed up to five. Costs O(columns).
/// Throws what column_marginal_matrix throws.
[[nodiscard]] std::vector<double> expected_column_totals(std::span<const int> totals, int rows);

/// A random matrix with the row and column totals of an observed one, where the totals allow. Its 1s move; every cell
/// of another value stays where it stands, and no 1 moves onto it.
class RandomBinaryMatrix {
public:
    /// The totals of the observed cells.
    explicit RandomBinaryMatrix(const timat& observed);

    /// Shuffles the row and column orders, fills rows greedily towards the column deficits, shuffles again and makes
    /// one sweep of checkerboard swaps over the row pairs. A row can be left short where the greedy fill cannot meet
    /// its total. The generator's orders of draws are fixed.
    [[nodiscard]] timat draw(SystemGenerator& generator);

    /// The sums of the observed cells, of whatever value.
    const std::vector<std::int64_t>& row_totals() const { return rows_; }
    const std::vector<std::int64_t>& column_totals() const { return columns_; }

private:
    /// The observed cells without their 1s.
    timat fixed_;
    std::vector<std::int64_t> rows_, columns_;
    /// The observed 1s of each row and column.
    std::vector<int> row_ones_, column_ones_;
    tivec row_order_, column_order_;
};

/// Sums of products of cells, which outgrow 64 bits only on cells near the integer limits.
__extension__ using Cooccurrence = __int128;

/// For columns a > b, the sum over rows of the products of their cells, at a * columns + b (from 0); the diagonal and
/// the upper triangle are 0. Costs the pairs of non-zero cells within each row.
[[nodiscard]] std::vector<Cooccurrence> column_cooccurrences(const timat& m);

/// The matrix of lo and hi values (the input's extremes; a cell switches to lo + hi - itself) whose row and column sums
/// come as close to the input's as a sweep of single switches can bring them: cells are visited row by row, and a
/// switch stays if it lowers that cell's squared deviations of its row and column sums from their targets. Passes
/// repeat until one changes nothing. Each switch costs O(1).
struct FittedMarginals {
    timat cells;
    /// The sum over the cells of those squared deviations.
    std::int64_t fit = 0;
};
[[nodiscard]] FittedMarginals FitToMarginals(const timat& input);

}  // namespace kovalt

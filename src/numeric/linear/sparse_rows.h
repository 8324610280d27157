#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/marginals.h"
#include "core/matrix.h"

namespace kovalt {

/// A square matrix as the cells of each row that are not zero, in column order: what a product with a network
/// costs is its ties. The values are kept as they are, missing ones and not-a-number included.
class SparseRows {
public:
    SparseRows() = default;
    explicit SparseRows(const tsmat& m);

    int n() const { return static_cast<int>(starts_.size()) - 1; }
    std::size_t count() const { return columns_.size(); }
    /// Row i's columns (from 1) and values.
    std::span<const int> columns(int i) const { return std::span(columns_).subspan(starts_[i - 1], length(i)); }
    std::span<const float> values(int i) const { return std::span(values_).subspan(starts_[i - 1], length(i)); }

    /// Cell (i, j), found among the row's stored cells in O(log of their number).
    float cell(int i, int j) const;

    /// Appends row n() + 1 of a matrix that is being built, its columns ascending. It is square once it has as many
    /// rows as columns.
    void append_row(std::span<const int> columns, std::span<const float> values);
    /// The same from all the cells of a dense row.
    void append_row(std::span<const float> cells);

    /// O(n + the stored cells).
    [[nodiscard]] SparseRows transposed() const;

    /// Each cell (i, i) becomes the single-precision sum of itself and `x`, as a dense matrix's would.
    void add_to_diagonal(double x);

private:
    std::size_t length(int i) const { return starts_[i] - starts_[i - 1]; }

    std::vector<std::size_t> starts_{0};
    std::vector<int> columns_;
    std::vector<float> values_;
};

/// Calls visit(j, m(i, j), m(j, i)) for each j, ascending, whose cell either way is stored; a cell that is not stored
/// is 0. `transposed` is m.transposed(). O(the stored cells of row and column i).
template <class Visit>
void for_each_cell_either_way(const SparseRows& m, const SparseRows& transposed, int i, Visit visit) {
    const std::span<const int> out = m.columns(i), in = transposed.columns(i);
    const std::span<const float> out_values = m.values(i), in_values = transposed.values(i);
    std::size_t a = 0, b = 0;
    while (a < out.size() || b < in.size()) {
        const int j = b == in.size() || (a < out.size() && out[a] < in[b]) ? out[a] : in[b];
        const float x = a < out.size() && out[a] == j ? out_values[a++] : 0.0f;
        const float y = b < in.size() && in[b] == j ? in_values[b++] : 0.0f;
        visit(j, x, y);
    }
}

/// Each stored cell becomes what recode(cell) gives, and is no longer stored where that is 0. O(the stored cells).
template <class Recode>
void recode_cells(SparseRows& m, Recode recode) {
    SparseRows recoded;
    std::vector<int> columns;
    std::vector<float> values;
    for (int i = 1; i <= m.n(); ++i) {
        columns.clear();
        values.clear();
        const std::span<const int> row_columns = m.columns(i);
        const std::span<const float> row = m.values(i);
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (const float cell = recode(row[k]); cell != 0) {
                columns.push_back(row_columns[k]);
                values.push_back(cell);
            }
        }
        recoded.append_row(columns, values);
    }
    m = std::move(recoded);
}

// What the dense routines of the same names make of the matrix, cell for cell and sum for sum.

/// Present positive cells become 1, the other present ones 0 (and are no longer stored); missing ones stay. As
/// dichotomize with its default rule.
void dichotomize(SparseRows& m);
/// Each pair of cells takes the larger, or the one that is present if the other is missing; the diagonal stays. As
/// symmetrize by the maximum, MissingPartner::takes_other_value. O(n + the stored cells).
void symmetrize(SparseRows& m);
/// Whether every pair of cells differs by less than the tolerance, missing ones compared as values. O(the stored cells
/// times the log of a row's).
[[nodiscard]] bool IsSymmetric(const SparseRows& m);
/// The sums of the cells that are not missing, each in double and in the order of getmarginals.
[[nodiscard]] Marginals getmarginals(const SparseRows& m, Diagonal diagonal = Diagonal::included);

/// M v, each sum in double and in column order, so that it equals the product with the dense matrix. Costs the
/// stored cells, unless v holds an infinity or not-a-number, which a zero cell turns into not-a-number too.
[[nodiscard]] tevec MatrixVectorProduct(const SparseRows& m, const tevec& v);

}  // namespace kovalt

/*
 * Keeps a square matrix as two parallel arrays of columns and values, with row i at offsets
 * starts_[i - 1] up to but not including starts_[i]. Rows are only ever appended, so operations
 * that change cells build new arrays or a new matrix and move it into place. Ascending columns
 * within a row are the invariant behind the binary searches and the merge of a row with its
 * transposed counterpart.
 */
#include "numeric/linear/sparse_rows.h"

#include <algorithm>
#include <cmath>

#include "core/nonzero_cells.h"
#include "core/transpose.h"
#include "numeric/linear/row_operations.h"
#include "platform/error.h"

namespace kovalt {

SparseRows::SparseRows(const tsmat& m) {
    check_square(m);
    for (int i = 1; i <= m.nr(); ++i) append_row(m.row(i));
}

float SparseRows::cell(int i, int j) const {
    const std::span<const int> row = columns(i);
    const auto found = std::ranges::lower_bound(row, j);
    return found != row.end() && *found == j ? values(i)[found - row.begin()] : 0.0f;
}

void SparseRows::append_row(std::span<const int> columns, std::span<const float> values) {
    columns_.insert(columns_.end(), columns.begin(), columns.end());
    values_.insert(values_.end(), values.begin(), values.end());
    // Pushed for an empty row too: it repeats the previous offset, and n() counts offsets.
    starts_.push_back(columns_.size());
}

void SparseRows::append_row(std::span<const float> cells) {
    for_each_nonzero(cells, [&](int j, float cell) {
        columns_.push_back(j);
        values_.push_back(cell);
    });
    starts_.push_back(columns_.size());
}

// A counting sort by column, which needs every column to be at most n(). Rows (2) and (1, 2) give
// counts 0, 1, 2 and so starts 0, 1, 3. Taking rows in ascending order leaves each transposed row
// ascending as well.
SparseRows SparseRows::transposed() const {
    SparseRows t;
    t.starts_.assign(starts_.size(), 0);
    for (const int j : columns_) ++t.starts_[j];
    for (std::size_t j = 1; j < t.starts_.size(); ++j) t.starts_[j] += t.starts_[j - 1];
    t.columns_.resize(count());
    t.values_.resize(count());
    // The place where the next cell of each column goes; it advances while starts_ must stay as it
    // is.
    std::vector<std::size_t> next(t.starts_.begin(), t.starts_.end() - 1);
    for (int i = 1; i <= n(); ++i) {
        const std::span<const int> row_columns = columns(i);
        for (std::size_t k = 0; k < row_columns.size(); ++k) {
            const std::size_t at = next[row_columns[k] - 1]++;
            t.columns_[at] = i;
            t.values_[at] = values(i)[k];
        }
    }
    return t;
}

// Rebuilds all three arrays in one pass, since inserting into the middle of a row would shift
// every later cell. A row grows by at most one cell, hence the reserved size.
void SparseRows::add_to_diagonal(double x) {
    std::vector<std::size_t> starts{0};
    std::vector<int> columns;
    std::vector<float> values;
    columns.reserve(count() + n());
    values.reserve(count() + n());
    for (int i = 1; i <= n(); ++i) {
        const std::span<const int> row_columns = this->columns(i);
        const std::span<const float> row_values = this->values(i);
        const auto diagonal = std::ranges::lower_bound(row_columns, i) - row_columns.begin();
        // The search gives the end of the row when all its columns lie before i, so the bound is
        // tested first.
        const bool stored = diagonal < std::ssize(row_columns) && row_columns[diagonal] == i;
        columns.insert(columns.end(), row_columns.begin(), row_columns.begin() + diagonal);
        values.insert(values.end(), row_values.begin(), row_values.begin() + diagonal);
        columns.push_back(i);
        values.push_back(static_cast<float>((stored ? row_values[diagonal] : 0.0f) + x));
        // Steps over the old diagonal cell, if there was one, because its sum is already written.
        const auto rest = diagonal + stored;
        columns.insert(columns.end(), row_columns.begin() + rest, row_columns.end());
        values.insert(values.end(), row_values.begin() + rest, row_values.end());
        starts.push_back(columns.size());
    }
    starts_ = std::move(starts);
    columns_ = std::move(columns);
    values_ = std::move(values);
}

void dichotomize(SparseRows& m) {
    // Missing is tested first, as its code is a large positive number and would become 1.
    recode_cells(m, [](float cell) { return is_missing(cell) ? cell : cell > 0 ? 1.0f : 0.0f; });
}

void symmetrize(SparseRows& m) {
    // Both directions are read from the unchanged matrix, and each pair is worked out twice, once
    // from either row.
    const SparseRows transposed = m.transposed();
    SparseRows symmetric;
    std::vector<int> columns;
    std::vector<float> values;
    for (int i = 1; i <= m.n(); ++i) {
        columns.clear();
        values.clear();
        for_each_cell_either_way(m, transposed, i, [&](int j, float across, float back) {
            float cell = across;
            if (j != i) {
                // std::max as the dense loop calls it: of the cell below the diagonal and then the one above.
                const float below = i > j ? across : back, above = i > j ? back : across;
                // The fixed order makes both rows agree even on not-a-number, where std::max
                // returns its first argument.
                if (!is_missing(below) && !is_missing(above)) {
                    cell = std::max(below, above);
                } else if (!is_missing(back)) {
                    // Reached only with a missing cell in the pair, so a present `back` means that
                    // `across` is the missing one. Otherwise `across` already holds the answer.
                    cell = back;
                }
            }
            // A pair of -3 and an unstored 0 has the maximum 0 and drops out.
            if (cell != 0) {
                columns.push_back(j);
                values.push_back(cell);
            }
        });
        symmetric.append_row(columns, values);
    }
    m = std::move(symmetric);
}

// Pairs with neither cell stored are equal zeros and need no visit; a cell stored on one side only
// is compared with 0.
bool IsSymmetric(const SparseRows& m) {
    for (int i = 1; i <= m.n(); ++i) {
        const std::span<const int> columns = m.columns(i);
        const std::span<const float> values = m.values(i);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (columns[k] != i && NotNearlyEqual(values[k], m.cell(columns[k], i))) return false;
        }
    }
    return true;
}

Marginals getmarginals(const SparseRows& m, Diagonal diagonal) {
    Marginals sums{tdvec(m.n()), tdvec(m.n())};
    for (int i = 1; i <= m.n(); ++i) {
        const std::span<const int> columns = m.columns(i);
        const std::span<const float> values = m.values(i);
        double sum = 0;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int j = columns[k];
            if (is_missing(values[k]) || (j == i && diagonal == Diagonal::excluded)) continue;
            sum += values[k];
            sums.columns[j] += values[k];
        }
        sums.rows[i] = sum;
    }
    return sums;
}

tevec MatrixVectorProduct(const SparseRows& m, const tevec& v) {
    if (v.n() < m.n()) throw Error("Not conformable");
    tevec product(m.n());
    // A zero cell times a finite number adds nothing and can be skipped, but 0 times infinity is
    // not-a-number. For the row (0, 2) and v = (infinity, 1) the stored cells alone would give 2.
    const bool finite = std::ranges::all_of(v, [](double x) { return std::isfinite(x); });
    std::vector<float> dense_row(finite ? 0 : m.n());
    for (int i = 1; i <= m.n(); ++i) {
        const std::span<const int> columns = m.columns(i);
        const std::span<const float> values = m.values(i);
        if (finite) {
            double sum = 0;
            for (std::size_t k = 0; k < columns.size(); ++k) sum += static_cast<double>(values[k]) * v[columns[k]];
            product[i] = sum;
        } else {
            for (std::size_t k = 0; k < columns.size(); ++k) dense_row[columns[k] - 1] = values[k];
            product[i] = dot(dense_row, v);
            // Clears just the cells that were set, so the buffer is all zeros again for the next
            // row.
            for (const int j : columns) dense_row[j - 1] = 0;
        }
    }
    return product;
}

}  // namespace kovalt

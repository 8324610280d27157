#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// A stored cell of a sparse row.
struct telement {
    int col;
    float val;
};

/// A matrix that stores, for each row, only its non-zero cells, in the order in which they were added. It has no
/// missing cells: a value that is missing, or below 1E-6 in magnitude, is not stored and reads as 0.
///
/// Finding a cell scans its row, so build rows with newcell or setrow and read them through row().
class tsparsemat : public tmat {
public:
    tsparsemat() = default;
    tsparsemat(int nr, int nc) { allocsize(nr, nc, 1); }

    std::span<telement> row(int i) { return rows_[i]; }
    std::span<const telement> row(int i) const { return rows_[i]; }
    int getcount(int i) const { return static_cast<int>(rows_[i].size()); }

    /// Adds a cell that the row does not store yet.
    void newcell(int i, int j, float value);
    /// Replaces row i by a dense one of nc() values.
    void setrow(int i, std::span<const float> values);
    /// Adds to a cell and returns its new value.
    float sumcell(int i, int j, float value);
    void divcell(int i, int j, float divisor);
    /// Removes the cells of row i that satisfy the predicate.
    template <class Predicate>
    void remove_if(int i, Predicate unwanted) {
        std::erase_if(rows_[i], unwanted);
    }
    void ZeroFill();

    bool hasval() const final { return !rows_.isempty(); }
    double fget(int i, int j) const final;
    void fput(int i, int j, double x) final;
    void getrow(int i, std::span<double> values) const final;

private:
    void make_cells() final { rows_.allocsize(nr()); }
    void drop_cells() final { rows_.dealloc(); }

    /// The place of cell (i, j) in its row, from 0; the row's length if it is not stored.
    int place_of(int i, int j) const;

    tvec<std::vector<telement>> rows_;
};

double rowsum(const tsparsemat& m, int i);

/// a x b, with the row labels of a and the column labels of b. A missing cell of b counts as 0.
[[nodiscard]] tsparsemat product(const tsparsemat& a, const tsparsemat& b);
[[nodiscard]] tsparsemat product(const tsparsemat& a, const tsmat& b);
/// m becomes m x m.
void square(tsparsemat& m);

[[nodiscard]] tsparsemat transposeof(const tsparsemat& m);
/// A stored cell and its mirror image both take the larger of their stored values.
void symmetrize(tsparsemat& m);
/// Raises the stored values to a power. Throws Error for a negative value and a fractional power.
void HadamardPower(tsparsemat& m, double power);

}  // namespace kovalt

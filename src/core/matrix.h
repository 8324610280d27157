#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/matrix_base.h"

namespace kovalt {

/// The storage under every dense matrix: cells (1..nr, 1..nc), row after row in one block.
template <class T>
class DenseMatrix : public tmat {
public:
    using value_type = T;

    DenseMatrix() = default;
    DenseMatrix(int nr, int nc, T value = T{});

    T& operator()(int i, int j) { return cell_[offset(i, j)]; }
    const T& operator()(int i, int j) const { return cell_[offset(i, j)]; }
    bool isna(int i, int j) const { return is_missing((*this)(i, j)); }

    /// Row i for hot loops; column j is element j - 1.
    std::span<T> row(int i) { return cells().subspan(row_offset(i), nc()); }
    std::span<const T> row(int i) const { return cells().subspan(row_offset(i), nc()); }
    std::span<T> cells() { return cell_; }
    std::span<const T> cells() const { return cell_; }

    /// Changes the shape, keeping the cells that lie in both the old and the new one; new cells get `value`.
    void reallocsize(int nr, int nc, T value = T{});

    bool hasval() const final { return !cell_.empty(); }
    double fget(int i, int j) const final;
    void fput(int i, int j, double x) override;
    void getrow(int i, std::span<double> values) const final;

private:
    void make_cells() final;
    void drop_cells() final;

    std::size_t row_offset(int i) const {
        assert_index(i, nr());
        return static_cast<std::size_t>(i - 1) * nc();
    }
    std::size_t offset(int i, int j) const {
        assert_index(j, nc());
        return row_offset(i) + (j - 1);
    }

    std::vector<T> cell_;
};

extern template class DenseMatrix<std::uint8_t>;
extern template class DenseMatrix<std::int16_t>;
extern template class DenseMatrix<int>;
extern template class DenseMatrix<float>;
extern template class DenseMatrix<double>;

using tbmat = DenseMatrix<std::uint8_t>;
using timat = DenseMatrix<int>;
using tsmat = DenseMatrix<float>;
using tdmat = DenseMatrix<double>;

}  // namespace kovalt

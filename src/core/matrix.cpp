/*
 * Allocates, reshapes and converts the cell block of the dense matrices. The sides kept in tmat
 * and the length of the block must change together, because every offset is computed from nc().
 */
#include "core/matrix.h"

#include <algorithm>

#include "core/cell_conversion.h"
#include "platform/large_pages.h"

namespace kovalt {
namespace {

template <class T>
void assign_cells(std::vector<T>& cells, std::size_t count, T value) {
    cells.reserve(count);
    // The reserved block is announced before its first write, and assign then fills it without
    // moving it, since the capacity suffices.
    prefer_large_pages(cells.data(), count * sizeof(T));
    cells.assign(count, value);
}

}  // namespace

template <class T>
DenseMatrix<T>::DenseMatrix(int nr, int nc, T value) {
    // A negative side throws here, before the cast to size_t could turn it into a huge count.
    setdim(nr, nc, 1);
    assign_cells(cell_, static_cast<std::size_t>(nr) * nc, value);
}

template <class T>
void DenseMatrix<T>::reallocsize(int new_nr, int new_nc, T value) {
    // With the same number of columns no offset changes: going from 3 x 4 to 5 x 4 keeps elements
    // 0 to 11 and appends 12 to 19.
    if (new_nc == nc() && new_nr >= 0) {
        cell_.resize(static_cast<std::size_t>(new_nr) * new_nc, value);
    } else {
        DenseMatrix resized(new_nr, new_nc, value);
        // A matrix with only a header has rows by its shape but no cells to copy.
        const int kept_rows = hasval() ? std::min(nr(), new_nr) : 0;
        for (int i = 1; i <= kept_rows; ++i)
            std::copy_n(row(i).begin(), std::min(nc(), new_nc), resized.row(i).begin());
        cell_ = std::move(resized.cell_);
    }
    // setdim would drop the cells just arranged.
    set_sides(new_nr, new_nc);
}

template <class T>
double DenseMatrix<T>::fget(int i, int j) const {
    check_cell(i, j);
    return as_real((*this)(i, j));
}

template <class T>
void DenseMatrix<T>::fput(int i, int j, double x) {
    check_cell(i, j);
    (*this)(i, j) = to_cell<T>(x);
}

template <class T>
void DenseMatrix<T>::getrow(int i, std::span<double> values) const {
    if (nc() == 0) return;
    check_cell(i, 1);
    std::ranges::transform(row(i), values.begin(), as_real<T>);
}

template <class T>
void DenseMatrix<T>::make_cells() {
    assign_cells(cell_, static_cast<std::size_t>(nr()) * nc(), T{});
}

template <class T>
void DenseMatrix<T>::drop_cells() {
    cell_ = std::vector<T>();
}

template class DenseMatrix<std::uint8_t>;
template class DenseMatrix<std::int16_t>;
template class DenseMatrix<int>;
template class DenseMatrix<float>;
template class DenseMatrix<double>;

}  // namespace kovalt

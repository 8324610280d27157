#pragma once

#include <cstdint>
#include <limits>

#include "dataset/dataset.h"

namespace kovalt {

/// How the older analyses save: through the selections, under a header of version 6000 or 5000.
inline SaveOptions older_conventions(datatype dt = datatype::singledt) {
    return {.dt = dt, .extent = Extent::selection, .generation = Generation::older, .header = {HeaderStyle::older}};
}

/// A matrix of the older generation: a dataset class like any other, which loads and saves by the older conventions
/// and in its own cell type. The count, labels and selection of its dataset's matrices are nm(), mdvn and mdsl.
template <class T>
class OlderMatrix final : public with_dataset<DenseMatrix<T>> {
public:
    OlderMatrix() : OlderMatrix(DenseMatrix<T>()) {}
    OlderMatrix(int nr, int nc, T value = T{}) : OlderMatrix(DenseMatrix<T>(nr, nc, value)) {}
    OlderMatrix(DenseMatrix<T> matrix) : with_dataset<DenseMatrix<T>>(std::move(matrix)) {
        this->ds.options = older_conventions(std::same_as<T, double> ? datatype::extendeddt : datatype_of<T>);
    }
    OlderMatrix& operator=(DenseMatrix<T> matrix) {
        DenseMatrix<T>::operator=(std::move(matrix));
        return *this;
    }

    /// A value beyond the range of an integer cell becomes 0.
    void fput(int i, int j, double x) override { DenseMatrix<T>::fput(i, j, fits(x) ? x : 0); }

private:
    static bool fits(double x) {
        if constexpr (std::same_as<T, std::uint8_t>) return x >= 0 && x < 256;
        if constexpr (std::same_as<T, std::int16_t>) return x >= INT16_MIN && x <= INT16_MAX;
        return std::floating_point<T> || std::abs(x) <= std::numeric_limits<int>::max();
    }
};

using smatrix = OlderMatrix<float>;
using simatrix = OlderMatrix<std::int16_t>;
using bmatrix = OlderMatrix<std::uint8_t>;
using ematrix = OlderMatrix<double>;
using lmatrix = OlderMatrix<int>;

/// An older matrix keeps its conventions however it is saved.
template <class T>
void save_dataset(std::string_view name, const OlderMatrix<T>& m, datatype dt = datatype::nodt) {
    SaveOptions options = m.ds.options;
    if (dt != datatype::nodt) options.dt = dt;
    save_dataset(name, m, options);
}

/// Copies through fput the cells that both matrices have. Without cells of its own, `to` first takes the other's shape.
template <class T>
void copyval(OlderMatrix<T>& to, const tmat& from) {
    if (!to.hasval()) to.allocsize(from.nr(), from.nc());
    for (int i = 1; i <= std::min(to.nr(), from.nr()); ++i) {
        for (int j = 1; j <= std::min(to.nc(), from.nc()); ++j) to.fput(i, j, from.fget(i, j));
    }
}

}  // namespace kovalt

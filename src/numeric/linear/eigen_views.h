/*
 * Lets Eigen read a matrix's cells in place and write an expression's result into a new matrix,
 * both in row-major order.
 */
#pragma once

#include <Eigen/Core>

#include "core/matrix.h"

// For the .cpp files that call Eigen.

namespace kovalt {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The view borrows the cells, so m must outlive it.
inline Eigen::Map<const RowMajorMatrix> eigen_view(const tdmat& m) { return {m.cells().data(), m.nr(), m.nc()}; }

template <class Expression>
tdmat from_eigen(const Expression& expression) {
    tdmat m(static_cast<int>(expression.rows()), static_cast<int>(expression.cols()));
    // The expression is evaluated here, so the result no longer depends on its operands.
    Eigen::Map<RowMajorMatrix>(m.cells().data(), m.nr(), m.nc()) = expression;
    return m;
}

}  // namespace kovalt

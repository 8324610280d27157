#pragma once

#include <algorithm>
#include <cmath>
#include <ranges>
#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

// The inner loops of the dense kernels. All run along memory, compute in double precision and round once per stored
// cell. Sums run from first to last: another order would move the last digits, and with them signs and ranks.

/// The positions first..last; empty when last is first - 1.
struct Stretch {
    int first;
    int last;

    int size() const { return last - first + 1; }
};

template <class Matrix>
auto row_part(Matrix& m, int i, Stretch columns) {
    return m.row(i).subspan(columns.first - 1, columns.size());
}

template <class T>
std::vector<T> column_part(const DenseMatrix<T>& m, int j, Stretch rows) {
    std::vector<T> cells(rows.size());
    for (int i = rows.first; i <= rows.last; ++i) cells[i - rows.first] = m(i, j);
    return cells;
}

template <class T>
void set_column_part(DenseMatrix<T>& m, int j, int first_row, const std::vector<T>& cells) {
    for (int i = first_row; const T x : cells) m(i++, j) = x;
}

/// The sum of a[k] b[k] over the length of a.
double dot(const std::ranges::contiguous_range auto& a, const std::ranges::contiguous_range auto& b) {
    const std::span x(a);
    const std::span y(b);
    double sum = 0;
    for (std::size_t k = 0; k < x.size(); ++k) sum += static_cast<double>(x[k]) * y[k];
    return sum;
}

double euclidean_length(const std::ranges::contiguous_range auto& x) { return std::sqrt(dot(x, x)); }

double sum_of_magnitudes(const std::ranges::contiguous_range auto& x) {
    double sum = 0;
    for (const double value : x) sum += std::abs(value);
    return sum;
}

/// target[k] += factor source[k] over the length of the source.
void add_multiple(std::ranges::contiguous_range auto&& target, double factor,
                  const std::ranges::contiguous_range auto& source) {
    const std::span y(target);
    const std::span x(source);
    for (std::size_t k = 0; k < x.size(); ++k) y[k] += factor * x[k];
}

/// Whether no value differs from its counterpart by more than the gap.
template <class T>
bool agree_within(const tvec<T>& a, const tvec<T>& b, double gap) {
    return std::ranges::equal(a, b, [gap](double x, double y) { return std::abs(x - y) <= gap; });
}

void multiply_by(std::ranges::contiguous_range auto&& x, double factor) {
    for (auto& value : x) value *= factor;
}

void divide_by(std::ranges::contiguous_range auto&& x, double divisor) {
    for (auto& value : x) value /= divisor;
}

/// M v.
template <class T>
tevec row_dots(const DenseMatrix<T>& m, const tevec& v) {
    tevec product(m.nr());
    for (int i = 1; i <= m.nr(); ++i) product[i] = dot(m.row(i), v);
    return product;
}

/// weights' B for the block B of a matrix.
template <class T>
std::vector<double> combine_rows(const DenseMatrix<T>& m, Stretch rows, Stretch columns,
                                 const std::ranges::contiguous_range auto& weights) {
    std::vector<double> sums(columns.size());
    for (int i = rows.first; i <= rows.last; ++i)
        add_multiple(sums, std::span(weights)[i - rows.first], row_part(m, i, columns));
    return sums;
}

/// B += left right' for the block B of a matrix.
template <class T>
void add_outer_product(DenseMatrix<T>& m, Stretch rows, Stretch columns, const std::vector<T>& left,
                       const std::vector<double>& right) {
    for (int i = rows.first; i <= rows.last; ++i) add_multiple(row_part(m, i, columns), left[i - rows.first], right);
}

template <class T>
void exchange_rows(DenseMatrix<T>& m, int a, int b, Stretch columns) {
    if (a != b) std::ranges::swap_ranges(row_part(m, a, columns), row_part(m, b, columns));
}

template <class T>
void exchange_columns(DenseMatrix<T>& m, int a, int b, Stretch rows) {
    for (int i = rows.first; i <= rows.last; ++i) std::swap(m(i, a), m(i, b));
}

}  // namespace kovalt

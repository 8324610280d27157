/*
 * Multiplies, adds and normalizes dense matrices. Both matrix products run through multiply, which
 * builds one ProductRow from the right factor and calls it for each row of the left one; they
 * differ in whether missing factors are left out or used as numbers. The cellwise products share
 * multiply_cells, and the normalizations share divide_by_totals, with totals from getmarginals.
 */
#include "core/matrix_arithmetic.h"

#include <fmt/format.h>

#include "core/cell_loops.h"
#include "core/marginals.h"
#include "core/recode.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

enum class MissingFactor { left_out, multiplied };

/// One row of a product, built from multiples of the right factor's rows.
template <class T>
class ProductRow {
public:
    // Sorts the right factor's rows once, so that compute can use the loop without tests wherever
    // a row allows it. When missing cells are multiplied, every row stays marked as plain and
    // add_present is not used.
    ProductRow(const DenseMatrix<T>& right, MissingFactor missing_factor)
        : right_(right),
          skips_missing_(missing_factor == MissingFactor::left_out),
          is_plain_(right.nr(), true),
          sum_(right.nc()),
          has_term_(right.nc()) {
        if (!skips_missing_) return;
        const auto is_plain = [](T x) { return std::isfinite(x) && !is_missing(x); };
        for (int k = 1; k <= right.nr(); ++k) is_plain_[k] = std::ranges::all_of(right.row(k), is_plain);
    }

    // Adds weights[k - 1] times row k of the right factor for each k, which reads that factor in
    // storage order instead of column by column. `weights` needs one element for each of its rows.
    // The accumulators are reused, so they are cleared first.
    void compute(std::span<const T> weights, std::span<T> result) {
        std::ranges::fill(sum_, 0);
        std::ranges::fill(has_term_, false);
        // Tells whether every column has a term. A plain row with a present weight ensures that
        // even if the weight is 0 and nothing is added: weights 0 and missing over two plain rows
        // give 0, two missing weights give missing. When missing cells are multiplied it starts
        // true, so an empty sum is 0.
        bool all_have_terms = !skips_missing_;
        for (int k = 1; k <= right_.nr(); ++k) {
            const T weight = weights[k - 1];
            if (skips_missing_ && is_missing(weight)) continue;
            if (is_plain_[k]) {
                all_have_terms = true;
                if (weight != 0) add_all(weight, right_.row(k));
            } else {
                // A weight of 0 is not skipped here, because it still gives the present cells a
                // term: over the row 3, missing, column 1 gets the term 0 and column 2 gets none.
                add_present(weight, right_.row(k));
            }
        }
        for (std::size_t j = 0; j < sum_.size(); ++j)
            result[j] = to_cell<T>(all_have_terms || has_term_[j] ? sum_[j] : missing);
    }

private:
    void add_all(double weight, std::span<const T> row) {
        for (std::size_t j = 0; j < row.size(); ++j) sum_[j] += weight * row[j];
    }

    void add_present(double weight, std::span<const T> row) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (is_missing(row[j])) continue;
            sum_[j] += weight * row[j];
            has_term_[j] = true;
        }
    }

    const DenseMatrix<T>& right_;
    const bool skips_missing_;
    /// The rows of finite, present cells, which a weight of 0 may skip.
    tbvec is_plain_;
    std::vector<double> sum_;
    std::vector<std::uint8_t> has_term_;
};

template <class T>
DenseMatrix<T> multiply(const DenseMatrix<T>& a, const DenseMatrix<T>& b, MissingFactor missing_factor) {
    DenseMatrix<T> result(a.nr(), b.nc());
    ProductRow<T> row(b, missing_factor);
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        row.compute(a.row(i), result.row(i));
    }
    return result;
}

/// Divides each cell by total(i, j).
template <class T, class Total>
void divide_by_totals(DenseMatrix<T>& m, Diagonal diagonal, Total total) {
    const bool skips_diagonal = if_square(m, diagonal) == Diagonal::excluded;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            // Such cells keep their value. The row 2, -2 has total 0 and stays as it is instead of
            // becoming infinite.
            if (m.isna(i, j) || (skips_diagonal && i == j) || total(i, j) == 0) continue;
            m(i, j) = static_cast<T>(m(i, j) / total(i, j));
        }
    }
}

}  // namespace

void check_conformable(const tmat& a, const tmat& b) {
    if (a.nc() == b.nr()) return;
    throw Error(fmt::format("A {} x {} matrix cannot be multiplied by a {} x {} one.", a.nr(), a.nc(), b.nr(), b.nc()));
}

template <class T>
DenseMatrix<T> product(const DenseMatrix<T>& a, const DenseMatrix<T>& b, Diagonal diagonal) {
    check_conformable(a, b);
    DenseMatrix<T> result = multiply(a, b, MissingFactor::left_out);
    if (diagonal == Diagonal::excluded) setdiagonal(result, 0);
    return result;
}

template <std::floating_point T>
DenseMatrix<T> MatrixProduct(const DenseMatrix<T>& a, const DenseMatrix<T>& b) {
    if (a.nc() != b.nr()) throw Error("Not conformable");
    return multiply(a, b, MissingFactor::multiplied);
}

namespace {

template <class T>
void multiply_cells(const DenseMatrix<T>& a, const DenseMatrix<T>& b, DenseMatrix<T>& result) {
    // The cells are paired by their place in the block, so equal counts are not enough: 2 x 6 and
    // 3 x 4 both have 12. `result` may be `a` itself, as each cell is written after both of its
    // factors were read.
    if (a.nr() != b.nr() || a.nc() != b.nc()) throw Error("Matrices must same size for elementwise multiplication");
    std::ranges::transform(a.cells(), b.cells(), result.cells().begin(), [](T x, T y) {
        // Widened before multiplying, since 100,000 x 100,000 would overflow an int.
        return to_cell<T>(is_missing(x) || is_missing(y) ? missing : static_cast<double>(x) * y);
    });
}

}  // namespace

template <class T>
DenseMatrix<T> emult(const DenseMatrix<T>& a, const DenseMatrix<T>& b) {
    DenseMatrix<T> result(a.nr(), a.nc());
    multiply_cells(a, b, result);
    return result;
}

template <class T>
void emult_into(DenseMatrix<T>& a, const DenseMatrix<T>& b) {
    multiply_cells(a, b, a);
}

template <std::floating_point T>
void add(DenseMatrix<T>& m, const tmat& other) {
    // Every cell of m needs a counterpart in `other`, whose fget throws outside its shape; the
    // cells before that one have then been changed already.
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) m(i, j) = to_cell<T>(m(i, j) + other.fget(i, j));
    }
}

template <std::floating_point T>
void normrows(DenseMatrix<T>& m, Diagonal diagonal) {
    // Taken before the division overwrites the cells they come from. With the diagonal excluded,
    // row 1 of 2, 3, 5 has total 10 and becomes 2, 0.3, 0.5.
    const tdvec totals = getmarginals(m).rows;
    divide_by_totals(m, diagonal, [&](int i, int) { return totals[i]; });
}

template <std::floating_point T>
void normcols(DenseMatrix<T>& m, Diagonal diagonal) {
    const tdvec totals = getmarginals(m).columns;
    divide_by_totals(m, diagonal, [&](int, int j) { return totals[j]; });
}

// The templates are defined only in this source, so a further cell type needs its own line here
// before other sources can link to it.
template timat product(const timat&, const timat&, Diagonal);
template tsmat product(const tsmat&, const tsmat&, Diagonal);
template tdmat product(const tdmat&, const tdmat&, Diagonal);
template tsmat MatrixProduct(const tsmat&, const tsmat&);
template tdmat MatrixProduct(const tdmat&, const tdmat&);
template timat emult(const timat&, const timat&);
template tsmat emult(const tsmat&, const tsmat&);
template tdmat emult(const tdmat&, const tdmat&);
template void emult_into(tsmat&, const tsmat&);
template void add(tsmat&, const tmat&);
template void add(tdmat&, const tmat&);
template void normrows(tsmat&, Diagonal);
template void normrows(tdmat&, Diagonal);
template void normcols(tsmat&, Diagonal);
template void normcols(tdmat&, Diagonal);

}  // namespace kovalt

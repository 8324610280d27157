/*
 * Multiplies matrices and vectors, takes powers and cross products, and finds which rows reach
 * which columns, under a choice of how missing cells count. `multiply` checks the shapes, clears
 * missing cells unless they are taken as stored, picks a dense or a sparse route by the share of
 * non-zero cells in the left factor, and can then mark the spoilt cells of the product.
 * `ColumnSet` serves both that marking and the Boolean product, so that whole rows are merged 64
 * columns at a time.
 */
#include "numeric/linear/products.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/nonzero_cells.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "numeric/linear/math_pack.h"
#include "numeric/linear/row_operations.h"
#include "numeric/linear/sparse_rows.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

tevec missing_as_zero(tevec v) {
    for (double& x : v) x = zero_if_missing(x);
    return v;
}

void check_length(const tevec& v, int needed) {
    if (v.n() < needed) throw Error("Not conformable");
}

bool counts_as_positive(float x, MissingCells missing_cells) {
    return missing_cells == MissingCells::as_zero ? is_tie(x) : x > 0;
}

/// Columns 1..nc, 64 to a word.
class ColumnSet {
public:
    // Rounds up, so 64 columns take one word and 65 take two.
    explicit ColumnSet(int nc) : words_((nc + 63) / 64) {}

    void insert(int j) { words_[(j - 1) / 64] |= bit(j); }
    bool contains(int j) const { return (words_[(j - 1) / 64] & bit(j)) != 0; }
    // The other set must cover at least as many columns, since the loop runs over this set's
    // words.
    void unite(const ColumnSet& other) {
        for (std::size_t w = 0; w < words_.size(); ++w) words_[w] |= other.words_[w];
    }

private:
    // Column 64 is the top bit of the first word and column 65 the lowest bit of the second. The 1
    // must have 64 bits, or shifts past the width of an int would be undefined.
    static std::uint64_t bit(int j) { return std::uint64_t{1} << ((j - 1) % 64); }

    std::vector<std::uint64_t> words_;
};

std::vector<ColumnSet> positive_columns_by_row(const tsmat& m, MissingCells missing_cells) {
    std::vector<ColumnSet> sets(m.nr(), ColumnSet(m.nc()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (counts_as_positive(m(i, j), missing_cells)) sets[i - 1].insert(j);
        }
    }
    return sets;
}

bool has_missing(const tsmat& m) {
    return std::ranges::any_of(m.cells(), [](float x) { return is_missing(x); });
}

/// Where the math pack's blocked product beats one that visits the non-zero cells of the left factor.
bool is_dense(const tsmat& a) {
    // Dense means that more than an eighth of the cells are not 0: of 100 cells, 13 suffice (104 >
    // 100) and 12 do not (96). The counts have 64 bits because the number of cells times 8 can
    // exceed an int. An empty matrix counts as sparse.
    std::int64_t nonzero = 0;
    for (const float x : a.cells()) nonzero += x != 0;
    return nonzero * 8 > std::int64_t{a.nr()} * a.nc();
}

/// Each row of the product from the rows of b that the non-zero cells of a's row name, each taken whole where b is
/// dense and by its non-zero cells where it is sparse; the terms are added in the same order either way.
tsmat sparse_product(const tsmat& a, const tsmat& b) {
    // The shapes are not checked here; `multiply` has done so. If b is dense, `right` stays empty
    // and the rows of b are read directly.
    const bool dense_right = is_dense(b);
    SparseRows right;
    for (int k = 1; !dense_right && k <= b.nr(); ++k) right.append_row(b.row(k));
    tsmat product(a.nr(), b.nc());
    // One row of sums in double precision, cleared and reused for each row of a, so that a cell is
    // rounded to single precision only once, when its sum is complete.
    std::vector<double> sums(b.nc());
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        std::ranges::fill(sums, 0);
        for_each_nonzero(a.row(i), [&](int k, double factor) {
            if (dense_right) return add_multiple(sums, factor, b.row(k));
            const std::span<const int> columns = right.columns(k);
            const std::span<const float> values = right.values(k);
            // Stored columns count from 1, the sums from 0.
            for (std::size_t t = 0; t < columns.size(); ++t) sums[columns[t] - 1] += factor * values[t];
        });
        std::ranges::transform(sums, product.row(i).begin(), [](double x) { return static_cast<float>(x); });
    }
    return product;
}

tsmat counted_product(const tsmat& a, const tsmat& b) {
    return is_dense(a) ? single_product(a, b) : sparse_product(a, b);
}

/// The cells of `a` that are missing, and those that are not 0, by row.
struct CellPatterns {
    // A missing cell is itself not 0, so it enters both sets; `spread_missing` relies on this
    // where two missing factors meet.
    explicit CellPatterns(const tsmat& a) : missing(a.nr(), ColumnSet(a.nc())), nonzero(a.nr(), ColumnSet(a.nc())) {
        for (int i = 1; i <= a.nr(); ++i) {
            for_each_nonzero(a.row(i), [&](int j, float x) {
                nonzero[i - 1].insert(j);
                if (is_missing(x)) missing[i - 1].insert(j), has_missing[i - 1] = true;
            });
        }
    }
    std::vector<ColumnSet> missing, nonzero;
    // Must be declared after `missing`, whose size its initializer reads.
    std::vector<bool> has_missing = std::vector<bool>(missing.size());
};

/// Marks the cells (i, j) of the product with a term a(i, k) b(k, j) in which one factor is missing and the other is
/// not 0.
void spread_missing(const tsmat& a, const tsmat& b, tsmat& product) {
    // Takes the factors with their missing cells still in place. With a row (missing, 2) in a, a
    // column (0, 5) of b leaves the product cell alone, since missing times 0 spoils nothing, but
    // (0, missing) marks it because of the 2.
    const CellPatterns left(a), right(b);
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        ColumnSet spoilt(b.nc());
        bool any = false;
        for (int k = 1; k <= a.nc(); ++k) {
            if (left.missing[i - 1].contains(k)) {
                // The non-zero set includes b's missing cells, so this branch needs no second
                // union.
                spoilt.unite(right.nonzero[k - 1]), any = true;
            } else if (right.has_missing[k - 1] && left.nonzero[i - 1].contains(k)) {
                spoilt.unite(right.missing[k - 1]), any = true;
            }
        }
        if (!any) continue;
        for (int j = 1; j <= b.nc(); ++j) {
            if (spoilt.contains(j)) product(i, j) = missing;
        }
    }
}

}  // namespace

tsmat multiply(const tsmat& a, const tsmat& b, MissingCells missing_cells) {
    check_conformable(a, b);
    // Without missing cells all modes give the same product, so the copies made below are spared.
    if (missing_cells == MissingCells::as_stored || (!has_missing(a) && !has_missing(b))) return counted_product(a, b);
    tsmat product = counted_product(missing_as_zero(a), missing_as_zero(b));
    // Needs the original factors, because the copies that were multiplied no longer show which
    // cells were missing.
    if (missing_cells == MissingCells::spread) spread_missing(a, b, product);
    return product;
}

// Repeated squaring, by the binary digits of n. For n = 5 the result starts as m, the square
// becomes m^2 and then m^4, and the last round multiplies m by m^4: three products instead of
// four. An n of 0 or less returns an empty matrix.
tsmat matrix_power(const tsmat& m, int n, MissingCells missing_cells) {
    tsmat result, square = m;
    for (bool first = true; n > 0; n /= 2) {
        if (n % 2 == 1) {
            result = first ? square : multiply(result, square, missing_cells);
            first = false;
        }
        // Skipped in the last round, where no digit is left to use another square.
        if (n > 1) square = multiply(square, square, missing_cells);
    }
    return result;
}

tsmat MatrixProduct(const tsmat& a, const tsmat& b, MissingCells missing_cells) {
    if (missing_cells == MissingCells::as_stored) return MatrixProduct(a, b);
    return MatrixProduct(missing_as_zero(a), missing_as_zero(b));
}

tsmat RowCrossProducts(const tsmat& a, MissingCells missing_cells) {
    return MatrixProduct(a, transposeof(a), missing_cells);
}

tsmat ColumnCrossProducts(const tsmat& a, MissingCells missing_cells) {
    return MatrixProduct(transposeof(a), a, missing_cells);
}

namespace {

/// Adds weight x x' to the packed lower triangle for each row. For a width of up to four the sums stay in registers
/// meanwhile, and 0 stands for any width; each sum adds its terms in the order of the rows either way.
template <int width>
void add_weighted_products(const tsmat& x, const tevec& weights, std::span<double> lower) {
    // The general width adds straight into `lower`, which must therefore start at zero; the fixed
    // widths sum in a local array and overwrite it. The packed order is (0,0), (1,0), (1,1), (2,0)
    // and so on. A row (1, 2) of weight 3 adds 3, 6 and 12. Empty weights count as 1 for every
    // row.
    if constexpr (width == 0) {
        const auto k = static_cast<std::size_t>(x.nc());
        std::vector<double> row(k);
        for (int i = 1; i <= x.nr(); ++i) {
            const double weight = weights.isempty() ? 1 : weights[i];
            std::ranges::copy(x.row(i), row.begin());
            for (std::size_t p = 0, at = 0; p < k; ++p) {
                const double weighted = weight * row[p];
                for (std::size_t q = 0; q <= p; ++q) lower[at++] += weighted * row[q];
            }
        }
    } else {
        std::array<double, width*(width + 1) / 2> sums{};
        for (int i = 1; i <= x.nr(); ++i) {
            const double weight = weights.isempty() ? 1 : weights[i];
            const float* cells = x.row(i).data();
            std::array<double, width> row;
#pragma GCC unroll 4
            for (int p = 0; p < width; ++p) row[p] = cells[p];
#pragma GCC unroll 4
            for (int p = 0; p < width; ++p) {
                const double weighted = weight * row[p];
#pragma GCC unroll 4
                // Row p of the triangle starts after the p (p + 1) / 2 cells of the rows above it,
                // so (2, 1) is at 4.
                for (int q = 0; q <= p; ++q) sums[p * (p + 1) / 2 + q] += weighted * row[q];
            }
        }
        std::ranges::copy(sums, lower.begin());
    }
}

}  // namespace

tdmat weighted_cross_products(const tsmat& x, const tevec& weights) {
    const int k = x.nc();
    std::vector<double> lower(static_cast<std::size_t>(k * (k + 1) / 2));
    switch (k) {
        case 1: add_weighted_products<1>(x, weights, lower); break;
        case 2: add_weighted_products<2>(x, weights, lower); break;
        case 3: add_weighted_products<3>(x, weights, lower); break;
        case 4: add_weighted_products<4>(x, weights, lower); break;
        default: add_weighted_products<0>(x, weights, lower);
    }
    tdmat products(k, k);
    // `at` runs on across the rows, in the order in which the triangle was packed. Both halves get
    // the same value, so the result is exactly symmetric.
    for (int p = 1, at = 0; p <= k; ++p) {
        for (int q = 1; q <= p; ++q, ++at) products(p, q) = products(q, p) = lower[static_cast<std::size_t>(at)];
    }
    return products;
}

tsmat BooleanProduct(const tsmat& a, const tsmat& b, MissingCells missing_cells) {
    if (a.nc() != b.nr()) throw Error("Not conformable");
    // Row k of b becomes the set of columns that k leads to; row i of the product is the union of
    // these sets over the positive cells of a's row i. Nothing is summed, so the cells are exactly
    // 0 or 1.
    const std::vector<ColumnSet> onward = positive_columns_by_row(b, missing_cells);
    tsmat product(a.nr(), b.nc());
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        ColumnSet reached(b.nc());
        for (int k = 1; k <= a.nc(); ++k) {
            if (counts_as_positive(a(i, k), missing_cells)) reached.unite(onward[k - 1]);
        }
        for (int j = 1; j <= b.nc(); ++j) product(i, j) = reached.contains(j);
    }
    return product;
}

tsmat RowOverlapIndicator(const tsmat& a, MissingCells missing_cells) {
    return BooleanProduct(a, transposeof(a), missing_cells);
}

tsmat ColumnOverlapIndicator(const tsmat& a, MissingCells missing_cells) {
    return BooleanProduct(transposeof(a), a, missing_cells);
}

tevec MatrixVectorProduct(const tsmat& m, const tevec& v, MissingCells missing_cells) {
    // Only this mode replaces missing cells; in any other they enter the sums as stored.
    if (missing_cells == MissingCells::as_zero) return MatrixVectorProduct(missing_as_zero(m), missing_as_zero(v));
    check_length(v, m.nc());
    return row_dots(m, v);
}

tevec VectorMatrixProduct(const tevec& v, const tsmat& m) {
    check_length(v, m.nr());
    // Adds up the rows of m, each weighted by its cell of v, which needs no transposed copy.
    return tevec(combine_rows(m, {1, m.nr()}, {1, m.nc()}, v));
}

double DotProduct(const tevec& a, const tevec& b, MissingCells missing_cells) {
    check_length(b, a.n());
    return missing_cells == MissingCells::as_zero ? dot(missing_as_zero(a), missing_as_zero(b)) : dot(a, b);
}

void RaiseCellsToPower(tsmat& m, double exponent) {
    // Missing cells are not spared. As `std::pow` has it, an exponent of 0 turns every cell into
    // 1, and a negative cell with a fractional exponent becomes not a number.
    for (float& x : m.cells()) x = static_cast<float>(std::pow(static_cast<double>(x), exponent));
}

void SquareInPlace(tsmat& m) {
    // The product needs its own matrix, since each cell depends on a whole row and column of the
    // old values. m must be square for the copy to fit.
    const tsmat square = MatrixProduct(m, m);
    std::ranges::copy(square.cells(), m.cells().begin());
}

}  // namespace kovalt

/*
 * Passes the cells of a line or matrix to accumulators and returns what they calculate. The sparse
 * variants count plain zeros and add them in a single call at the end. Most getters first let
 * if_square decide whether there is a diagonal to exclude; meancenter and standardize pass the
 * choice on as given. Those two also write the results back into the cells, and getminwidth builds
 * on the range from getminmax.
 */
#include "core/matrix_statistics.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "base/arithmetic.h"
#include "core/cell_loops.h"
#include "core/columns.h"

namespace kovalt {
namespace {

// `i` is the line's own number, which is also the position of its diagonal cell; this holds for a
// row and a column alike.
tstatsrec statistics_of_line(const tdvec& line, int i, Diagonal diagonal) {
    tunivariate cases;
    for_each_in_line(std::span(line), i, diagonal, [&](double x) { cases.addcase(x); });
    return cases.calc();
}

/// Here the cells (i, i) are a diagonal in any shape.
tstatsrec statistics_of_cells(const tmat& m, Diagonal diagonal) {
    tunivariate cases;
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        for_each_in_line(row, i, diagonal, [&](double x) { cases.addcase(x); });
    });
    return cases.calc();
}

/// A positive zero, which the sparse passes count in place of adding it.
bool is_plain_zero(double x) { return std::bit_cast<std::uint64_t>(x) == 0; }

/// Adds the cells of the line that are not plain zeros and returns the number of those that are.
std::int64_t add_all_but_zeros(tunivariate& cases, std::span<const double> line, int i, Diagonal diagonal) {
    std::int64_t zeros = 0;
    for_each_in_line(line, i, diagonal, [&](double x) {
        // A negative zero has its sign bit set and therefore goes to addcase like any other value.
        if (is_plain_zero(x)) {
            ++zeros;
        } else {
            cases.addcase(x);
        }
    });
    return zeros;
}

int integer_digits(double magnitude) {
    // Magnitudes below 1 are raised to 1 and so count one digit. For 250 the logarithm is about
    // 2.4, cut to 2, which gives 3 digits.
    return std::isfinite(magnitude) ? static_cast<int>(Log10OrZero(std::max(magnitude, 1.0))) + 1 : 3;
}

template <class T>
void rescale(DenseMatrix<T>& m, Diagonal diagonal, double origin, double unit) {
    for_each_cell(m, diagonal, [&](T& x) {
        // Computed in double precision and narrowed only when stored. Missing cells keep their
        // code, which would otherwise turn into an ordinary number.
        if (!is_missing(x)) x = static_cast<T>((x - origin) / unit);
    });
}

}  // namespace

tstatsrec getstats(const tmat& m, Diagonal diagonal) { return statistics_of_cells(m, if_square(m, diagonal)); }

tstatsrec getrowstats(const tmat& m, int i, Diagonal diagonal) {
    return statistics_of_line(extractrow<double>(m, i), i, if_square(m, diagonal));
}

tstatsrec getcolstats(const tmat& m, int j, Diagonal diagonal) {
    return statistics_of_line(extractcolumn<double>(m, j), j, if_square(m, diagonal));
}

tvec<tstatsrec> getcolstats(const tmat& m, Diagonal diagonal) {
    const bool skips_diagonal = if_square(m, diagonal) == Diagonal::excluded;
    // One accumulator for each column lets a single pass over the rows serve them all, instead of
    // extracting every column in turn.
    tvec<tunivariate> columns(m.nc());
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (j != i || !skips_diagonal) columns[j].addcase(row[j - 1]);
        }
    });
    tvec<tstatsrec> results(m.nc());
    std::ranges::transform(columns, results.begin(), &tunivariate::calc);
    return results;
}

tstatsrec getstats_sparse(const tmat& m, Diagonal diagonal) {
    diagonal = if_square(m, diagonal);
    tunivariate cases;
    std::int64_t zeros = 0;
    for_each_real_row(m,
                      [&](int i, std::span<const double> row) { zeros += add_all_but_zeros(cases, row, i, diagonal); });
    cases.addcases(0, zeros);
    return cases.calc();
}

tvec<tstatsrec> getrowstats_sparse(const tmat& m, Diagonal diagonal) {
    diagonal = if_square(m, diagonal);
    tvec<tstatsrec> results(m.nr());
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        tunivariate cases;
        // The argument is evaluated first, so the other cells are already in `cases` when the
        // zeros are added.
        cases.addcases(0, add_all_but_zeros(cases, row, i, diagonal));
        results[i] = cases.calc();
    });
    return results;
}

tvec<tstatsrec> getcolstats_sparse(const tmat& m, Diagonal diagonal) {
    const bool skips_diagonal = if_square(m, diagonal) == Diagonal::excluded;
    tvec<tunivariate> columns(m.nc());
    // Counts, for each column, the cells given to addcase. The extra element lets it be indexed
    // from 1 like the columns.
    std::vector<std::int64_t> others(static_cast<std::size_t>(m.nc()) + 1);
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        for (int j = 1; j <= m.nc(); ++j) {
            const double x = row[j - 1];
            if (is_plain_zero(x) || (j == i && skips_diagonal)) continue;
            columns[j].addcase(x);
            ++others[j];
        }
    });
    tvec<tstatsrec> results(m.nc());
    for (int j = 1; j <= m.nc(); ++j) {
        // The zeros were not counted in the pass, so they are what remains: in a 4 x 4 matrix
        // without its diagonal a column has 3 cells, and if 1 went to addcase, 2 were zeros.
        const int cells = m.nr() - (skips_diagonal && j <= m.nr() ? 1 : 0);
        columns[j].addcases(0, cells - others[j]);
        results[j] = columns[j].calc();
    }
    return results;
}

double correlaterows(const tmat& m, int i, int j) {
    const tdvec x = extractrow<double>(m, i);
    const tdvec y = extractrow<double>(m, j);
    tcorr pairs;
    // Each column is one case. No diagonal is left out, so cells (i, i) and (j, j) take part too.
    for (int k = 1; k <= m.nc(); ++k) pairs.addcasena(x[k], y[k]);
    return pairs.calc().corr;
}

ValueRange getminmax(const tmat& m, Diagonal diagonal, Half half) {
    ValueRange range;
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        // Row i keeps its first i - 1 cells: row 1 gives none, row 3 gives (3, 1) and (3, 2). The
        // diagonal is then out whatever `diagonal` says. In a matrix that is not square, `half`
        // has no effect.
        if (half == Half::lower && m.IsSquare()) row = row.first(i - 1);
        for_each_in_line(row, i, if_square(m, diagonal), [&](double x) {
            if (is_missing(x)) return;
            // The order of the arguments matters: a NaN compares false, so min and max return the
            // present bound.
            range.min = std::min(range.min, x);
            range.max = std::max(range.max, x);
        });
    });
    return range;
}

int getminwidth(const tmat& m, int decimals, int heading_number, Diagonal diagonal) {
    ValueRange range = getminmax(m, diagonal);
    // With no cell to show, the width is that of a 0.
    if (range.isempty()) range = {0, 0};
    const int sign = range.min < 0 ? 1 : 0;
    const int fraction = decimals == 0 ? 0 : std::abs(decimals) + 1;
    const int digits = integer_digits(std::max(std::abs(range.min), std::abs(range.max)));
    // For cells from -12.5 to 130 with 2 decimals this is 1 + 3 + 3 = 7, the last 3 including the
    // decimal point. Sign and digits may come from different cells, so the result can exceed what
    // any one cell needs.
    return std::max(sign + digits + fraction, integer_digits(heading_number));
}

template <std::floating_point T>
void meancenter(DenseMatrix<T>& m, Diagonal diagonal) {
    // The mean is complete before the first cell changes; the unit 1 makes this a pure shift.
    rescale(m, diagonal, statistics_of_cells(m, diagonal).mean, 1);
}

template <std::floating_point T>
void standardize(DenseMatrix<T>& m, Diagonal diagonal) {
    const tstatsrec statistics = statistics_of_cells(m, diagonal);
    // Without any spread nothing is done, not even centering: a matrix of fives stays a matrix of
    // fives.
    if (statistics.sd > 0) rescale(m, diagonal, statistics.mean, statistics.sd);
}

template void meancenter(tsmat&, Diagonal);
template void meancenter(tdmat&, Diagonal);
template void standardize(tsmat&, Diagonal);
template void standardize(tdmat&, Diagonal);

}  // namespace kovalt

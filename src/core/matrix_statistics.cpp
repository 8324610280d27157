#include "core/matrix_statistics.h"

#include "base/arithmetic.h"
#include "core/cell_loops.h"
#include "core/columns.h"

namespace kovalt {
namespace {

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

int integer_digits(double magnitude) {
    return std::isfinite(magnitude) ? static_cast<int>(Log10OrZero(std::max(magnitude, 1.0))) + 1 : 3;
}

template <class T>
void rescale(DenseMatrix<T>& m, Diagonal diagonal, double origin, double unit) {
    for_each_cell(m, diagonal, [&](T& x) {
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

double correlaterows(const tmat& m, int i, int j) {
    const tdvec x = extractrow<double>(m, i);
    const tdvec y = extractrow<double>(m, j);
    tcorr pairs;
    for (int k = 1; k <= m.nc(); ++k) pairs.addcasena(x[k], y[k]);
    return pairs.calc().corr;
}

ValueRange getminmax(const tmat& m, Diagonal diagonal, Half half) {
    ValueRange range;
    for_each_real_row(m, [&](int i, std::span<const double> row) {
        if (half == Half::lower && m.IsSquare()) row = row.first(i - 1);
        for_each_in_line(row, i, if_square(m, diagonal), [&](double x) {
            if (is_missing(x)) return;
            range.min = std::min(range.min, x);
            range.max = std::max(range.max, x);
        });
    });
    return range;
}

int getminwidth(const tmat& m, int decimals, int heading_number, Diagonal diagonal) {
    ValueRange range = getminmax(m, diagonal);
    if (range.isempty()) range = {0, 0};
    const int sign = range.min < 0 ? 1 : 0;
    const int fraction = decimals == 0 ? 0 : std::abs(decimals) + 1;
    const int digits = integer_digits(std::max(std::abs(range.min), std::abs(range.max)));
    return std::max(sign + digits + fraction, integer_digits(heading_number));
}

template <std::floating_point T>
void meancenter(DenseMatrix<T>& m, Diagonal diagonal) {
    rescale(m, diagonal, statistics_of_cells(m, diagonal).mean, 1);
}

template <std::floating_point T>
void standardize(DenseMatrix<T>& m, Diagonal diagonal) {
    const tstatsrec statistics = statistics_of_cells(m, diagonal);
    if (statistics.sd > 0) rescale(m, diagonal, statistics.mean, statistics.sd);
}

template void meancenter(tsmat&, Diagonal);
template void meancenter(tdmat&, Diagonal);
template void standardize(tsmat&, Diagonal);
template void standardize(tdmat&, Diagonal);

}  // namespace kovalt

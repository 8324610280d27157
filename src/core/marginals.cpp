/*
 * Sums matrix cells either for all lines at once or for one line. getmarginals makes one pass in
 * which add_row fills both sets of totals, while the single-row sums copy the row into a buffer,
 * where cells that do not count become 0. rowsum and colsum add the extracted line as it is.
 */
#include "core/marginals.h"

#include <numeric>

#include "core/cell_loops.h"
#include "core/columns.h"
#include "core/nonzero_cells.h"

namespace kovalt {
namespace {

double sum_of(const tdvec& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

/// Row i with 0 in the cells that do not count.
void read_summands(const tmat& m, int i, Diagonal diagonal, tdvec& row) {
    m.getrow(i, row);
    for (double& x : row) x = zero_if_missing(x);
    if (if_square(m, diagonal) == Diagonal::excluded) row[i] = 0;
}

template <class T>
void add_row(Marginals& sums, int i, std::span<const T> row, Diagonal diagonal) {
    double sum = 0;
    for_each_nonzero(row, [&](int j, T cell) {
        if (is_missing(cell) || (j == i && diagonal == Diagonal::excluded)) return;
        sum += cell;
        // Column sums grow from call to call, so they must start at zero and each row must be
        // passed just once.
        sums.columns[j] += cell;
    });
    sums.rows[i] = sum;
}

}  // namespace

Marginals getmarginals(const tmat& m, Diagonal diagonal) {
    Marginals sums{tdvec(m.nr()), tdvec(m.nc())};
    for_each_real_row(m, [&](int i, std::span<const double> row) { add_row(sums, i, row, if_square(m, diagonal)); });
    return sums;
}

Marginals getmarginals(const tsmat& m, Diagonal diagonal) {
    Marginals sums{tdvec(m.nr()), tdvec(m.nc())};
    for (int i = 1; i <= m.nr(); ++i) add_row(sums, i, m.row(i), if_square(m, diagonal));
    return sums;
}

double getrowsum(const tmat& m, int i, Diagonal diagonal) {
    tdvec row(m.nc());
    read_summands(m, i, diagonal, row);
    return sum_of(row);
}

double getweightedrowsum(const tmat& m, int i, const tdvec& weights, Diagonal diagonal) {
    tdvec row(m.nc());
    read_summands(m, i, diagonal, row);
    // Missing cells are already 0 here, so a weight cannot scale the missing code. Cells 2,
    // missing, 3 with weights 1, 5, 2 give 2 + 0 + 6 = 8.
    for (int j = 1; j <= m.nc(); ++j) row[j] *= weights.at(j);
    return sum_of(row);
}

double rowsum(const tmat& m, int i) { return sum_of(extractrow<double>(m, i)); }

double colsum(const tmat& m, int j) { return sum_of(extractcolumn<double>(m, j)); }

}  // namespace kovalt

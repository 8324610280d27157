/*
 * Scores a split of rows and columns against an ideal image, and builds a split to start from.
 * Both functions share one layout, nr row classes followed by nc column classes, with 1 for the
 * core or first faction. The score depends only on the classes and the cells, so calls keep no
 * state between them.
 */
#include "numeric/blocks/two_mode_fitness.h"

#include <algorithm>

#include "base/statistics.h"
#include "core/sorting.h"

namespace kovalt {

double TwoModeFitness::operator()(std::span<const int> genes) const {
    const int nr = data_.nr(), nc = data_.nc();
    const auto rows = genes.first(nr);
    const auto columns = genes.subspan(nr, nc);
    const auto core_rows = std::ranges::count(rows, 1), core_columns = std::ranges::count(columns, 1);
    // With fewer than 6 rows or columns every partition scores 0: for nr = 5 the count would have
    // to be at least 3 and at most 2.
    if (core_rows < 3 || core_rows > nr - 3 || core_columns < 3 || core_columns > nc - 3) return 0;

    tcorr pairs;
    for (int i = 1; i <= nr; ++i) {
        const auto row = data_.row(i);
        const bool core_row = rows[i - 1] == 1;
        for (int j = 1; j <= nc; ++j) {
            const bool core_column = columns[j - 1] == 1;
            if (ideal_ == TwoModeIdeal::factions) {
                pairs.addcase(core_row == core_column ? 1 : 0, row[j - 1]);
            } else if (core_row == core_column) {
                pairs.addcase(core_row ? 1 : 0, row[j - 1]);
            }
        }
    }
    const double r = pairs.calc().corr;
    return is_missing(r) ? 0 : std::max(r, 0.0);
}

tivec marginal_split(const tsmat& data) {
    const int nr = data.nr(), nc = data.nc();
    tdvec row_sums(nr), column_sums(nc);
    for (int i = 1; i <= nr; ++i) {
        for (int j = 1; j <= nc; ++j) row_sums[i] += data(i, j), column_sums[j] += data(i, j);
    }
    tivec genes(nr + nc, 2);
    const tivec by_row = sort_order(row_sums, Order::descending);
    const tivec by_column = sort_order(column_sums, Order::descending);
    for (int r = 1; r <= nr / 2; ++r) genes[by_row[r]] = 1;
    // The offset nr puts the column classes behind the row classes; of 5 columns, 2 get class 1.
    for (int c = 1; c <= nc / 2; ++c) genes[nr + by_column[c]] = 1;
    return genes;
}

}  // namespace kovalt

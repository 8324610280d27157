/*
 * Creates the labelled table of diagonals and fills it one column at a time.
 */
#include "datasetops/diagonal/diagonals.h"

namespace kovalt {

tsmat diagonal_table(const tmat& header) {
    tsmat table(header.nr(), header.nm());
    table.rdvn = header.rdvn;
    table.cdvn = header.mdvn;
    return table;
}

void put_diagonal(tsmat& table, int k, const tsmat& m) {
    // Rows alone bound the loop, so m needs at least as many columns as rows.
    for (int j = 1; j <= m.nr(); ++j) table(j, k) = m(j, j);
}

}  // namespace kovalt

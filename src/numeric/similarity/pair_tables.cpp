/*
 * Fills a table of every pair of a matrix's rows, by a table function where row_pair_table has one
 * for the measure and pair by pair where it returns null, and lays matrices out as rows of one
 * table.
 */
#include "numeric/similarity/pair_tables.h"

#include "numeric/similarity/profile_pairs.h"

namespace kovalt {

tsmat compare_rows(const tsmat& m, PairMeasure measure, const std::function<void(int)>& before_row) {
    if (const RowPairTable table = row_pair_table(measure)) return table(m, PairPositions::all, before_row);
    return pair_table(
        m.nr(), [&](int i, int j) { return measure(m.row(i), m.row(j)); },
        [&](int i) {
            // Calling an empty std::function throws, hence the test.
            if (before_row) before_row(i);
        });
}

tsmat stack_matrices(std::span<const tsmat> matrices, bool with_diagonal) {
    if (matrices.empty()) return {};
    // The first matrix sets the shape read from all: two 3 x 3 matrices without diagonals give 2 x
    // 6.
    const int nr = matrices.front().nr(), nc = matrices.front().nc();
    int kept = 0;
    for (int i = 1; i <= nr; ++i) {
        for (int j = 1; j <= nc; ++j) kept += with_diagonal || i != j;
    }
    tsmat stack(static_cast<int>(matrices.size()), kept);
    for (int k = 1; k <= stack.nr(); ++k) {
        const tsmat& m = matrices[k - 1];
        int position = 0;
        for (int i = 1; i <= nr; ++i) {
            for (int j = 1; j <= nc; ++j) {
                if (with_diagonal || i != j) stack(k, ++position) = m(i, j);
            }
        }
    }
    return stack;
}

}  // namespace kovalt

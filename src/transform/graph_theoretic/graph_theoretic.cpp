/*
 * Does the matrix work behind the graph conversions on data already in memory, without reading or
 * saving datasets. The three functions do not call one another and share no state.
 */
#include "transform/graph_theoretic/graph_theoretic.h"

#include <algorithm>

#include "core/label_ops.h"
#include "platform/progress.h"

namespace kovalt {

tsmat bipartite(const tsmat& x, float fill, bool symmetric, const std::string& row_prefix,
                const std::string& column_prefix) {
    const int r = x.nr(), c = x.nc(), n = r + c;
    tsmat b(n, n);
    for (float& cell : b.cells()) cell = fill;
    for (int i = 1; i <= r; ++i) {
        for (int j = 1; j <= c; ++j) {
            // Column j becomes node r + j. A 2 by 3 input gives 5 nodes, and x(1, 2) lands in b(1,
            // 4), and in b(4, 1) too if symmetric.
            b(i, r + j) = x(i, j);
            if (symmetric) b(r + j, i) = x(i, j);
        }
    }
    for (int i = 1; i <= r; ++i) b.rdvn.append(row_prefix + label_or_number(x.rdvn, i));
    for (int j = 1; j <= c; ++j) b.rdvn.append(column_prefix + label_or_number(x.cdvn, j));
    b.cdvn = b.rdvn;
    return b;
}

std::vector<std::pair<int, int>> tie_list(const timat& x, bool directed, bool loops) {
    std::vector<std::pair<int, int>> ties;
    const int n = x.nr();
    for (int a = 1; a <= n; ++a) {
        checkpoint(a, n);
        // Stopping at a meets each undirected pair once. A tie present only in cell (2, 5) is
        // found at a = 5, b = 2 through the reverse test.
        for (int b = 1; b <= (directed ? n : a); ++b) {
            if (a == b && !loops) continue;
            if (x(a, b) > 0 || (!directed && x(b, a) > 0)) ties.emplace_back(a, b);
        }
    }
    return ties;
}

std::vector<float> distinct_values(const tsmat& x, bool loops, bool zeros_count) {
    std::vector<float> values;
    for (int i = 1; i <= x.nr(); ++i) {
        for (int j = 1; j <= x.nc(); ++j) {
            const float cell = x(i, j);
            if ((i == j && !loops) || is_missing(cell) || (cell == 0 && !zeros_count)) continue;
            values.push_back(cell);
        }
    }
    // Sorting comes first because unique() drops only adjacent repeats.
    std::ranges::sort(values);
    values.erase(std::ranges::unique(values).begin(), values.end());
    return values;
}

}  // namespace kovalt

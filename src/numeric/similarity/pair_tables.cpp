#include "numeric/similarity/pair_tables.h"

#include <vector>

#include "platform/progress.h"

namespace kovalt {

tsmat compare_rows(const tsmat& m, PairMeasure measure) {
    const int r = m.nr();
    tsmat result(r, r);
    for (int i = 1; i <= r; ++i) {
        for (int j = 1; j <= i; ++j) result(i, j) = result(j, i) = static_cast<float>(measure(m.row(i), m.row(j)));
        checkpoint(i, r);
    }
    return result;
}

tsmat compare_rows(const tsmat& m, ProfileMeasure measure, bool leave_out_own) {
    const int r = m.nr();
    const int c = m.nc();
    tsmat result(r, r);
    std::vector<double> x, y;
    x.reserve(c);
    y.reserve(c);
    for (int i = 1; i <= r; ++i) {
        for (int j = 1; j <= i; ++j) {
            x.clear();
            y.clear();
            for (int k = 1; k <= c; ++k) {
                if (leave_out_own && (k == i || k == j)) continue;
                x.push_back(m(i, k));
                y.push_back(m(j, k));
            }
            result(i, j) = result(j, i) = static_cast<float>(measure(x, y));
        }
        checkpoint(i, r);
    }
    return result;
}

tsmat stack_matrices(std::span<const tsmat> matrices, bool with_diagonal) {
    if (matrices.empty()) return {};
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

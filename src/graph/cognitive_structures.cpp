/*
 * Reduces a stack of matrices, each one respondent's view of the whole network, to a single
 * matrix. The map from css_respondents gives the matrix that belongs to each node, 0 for none, and
 * aggregate_css uses it to find whose cells to read. The last function says which cells count for
 * a given node under the same method.
 */
#include "graph/cognitive_structures.h"

#include <algorithm>

#include "base/values.h"
#include "core/value_index.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The combination of two respondents' values, each of which may be missing.
template <class Combine>
float either_respondent(float a, float b, Combine combine) {
    // If both are missing, b is returned, so the result is missing too.
    if (is_missing(a)) return b;
    if (is_missing(b)) return a;
    return static_cast<float>(combine(static_cast<double>(a), static_cast<double>(b)));
}

}  // namespace

tivec css_respondents(const tsmat3& css, bool by_name) {
    const int n = css.calcn();
    tivec map(n);
    if (!by_name) {
        // Without names node i goes with matrix i, so nodes past the last matrix get 0.
        for (int i = 1; i <= n; ++i) map[i] = i <= css.nm() ? i : 0;
        return map;
    }
    const ValueIndex<std::string> matrices(css.mdvn);
    for (int i = 1; i <= n; ++i) {
        const int k = matrices.lookup(css.rdvn.labelget(i));
        map[i] = k <= css.nm() ? k : 0;
    }
    return map;
}

tsmat aggregate_css(const tsmat3& css, const tivec& respondents, CssAggregate method) {
    const int n = respondents.n();
    tsmat truth(n, n);
    // Cells that nothing below fills stay missing.
    std::ranges::fill(truth.cells(), missing_as<float>);
    // How a node sees the tie from i to j. A node without a matrix yields missing, so that 0 is
    // never used as a matrix number.
    const auto perception = [&](int node, int i, int j) {
        const int k = respondents[node];
        return k >= 1 ? css(k, i, j) : missing_as<float>;
    };
    if (method == CssAggregate::global) {
        tdmat sums(n, n);
        timat counts(n, n);
        for (int node = 1; node <= n; ++node) {
            checkpoint(node, n);
            if (respondents[node] < 1) continue;
            const tsmat& m = css.level(respondents[node]);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    // Missing answers enter neither the sum nor the count: 1, 0 and a missing
                    // value average to 1/2, not 1/3.
                    if (is_missing(m(i, j))) continue;
                    sums(i, j) += m(i, j);
                    ++counts(i, j);
                }
            }
        }
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (counts(i, j) > 0) truth(i, j) = static_cast<float>(sums(i, j) / counts(i, j));
        return truth;
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // Both are reports on the same cell (i, j), one by its row node and one by its column
            // node.
            const float own_row = perception(i, i, j), own_column = perception(j, i, j);
            float& cell = truth(i, j);
            const bool both_respond = respondents[i] >= 1 && respondents[j] >= 1;
            // The combining methods need a matrix from both nodes, or the cell stays missing.
            // Where both have one but a single value is missing, the other value stands alone.
            if (!both_respond && method != CssAggregate::row_las && method != CssAggregate::column_las) continue;
            switch (method) {
                case CssAggregate::row_las: cell = own_row; break;
                case CssAggregate::column_las: cell = own_column; break;
                case CssAggregate::intersection_las:
                    cell = either_respondent(own_row, own_column, [](double a, double b) { return std::min(a, b); });
                    break;
                case CssAggregate::union_las:
                    cell = either_respondent(own_row, own_column, [](double a, double b) { return std::max(a, b); });
                    break;
                case CssAggregate::median_las:
                    cell = either_respondent(own_row, own_column, [](double a, double b) { return (a + b) / 2; });
                    break;
                case CssAggregate::global: break;
            }
        }
    }
    return truth;
}

// Under row_las a node's own row of the result was copied from its own matrix, and under
// column_las its own column, so counting those cells would compare its answers with themselves.
// For node 2 under row_las, (2, 5) is left out and (5, 2) counts.
bool css_cell_scored(CssAggregate method, int respondent_node, int i, int j) {
    switch (method) {
        case CssAggregate::row_las: return i != respondent_node;
        case CssAggregate::column_las: return j != respondent_node;
        case CssAggregate::intersection_las: return i != respondent_node && j != respondent_node;
        default: return true;
    }
}

}  // namespace kovalt

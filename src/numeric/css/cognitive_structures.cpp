/*
 * Reduces a stack of respondent matrices to one n x n matrix. css_respondents first maps nodes to
 * matrices, and the aggregation reads the stack through that map, taking any number below 1 as no
 * matrix. The mean, row and column methods fill the result directly. The other three hand the
 * matrices to a LasPool and then blank what it filled for unmapped nodes.
 */
#include "numeric/css/cognitive_structures.h"

#include <algorithm>

#include "base/values.h"
#include "core/value_index.h"
#include "numeric/css/las.h"
#include "platform/progress.h"

namespace kovalt {

tivec css_respondents(const tsmat3& css, bool by_name) {
    const int n = css.calcn();
    tivec map(n);
    if (!by_name) {
        // With 5 nodes and 3 matrices the map is 1, 2, 3, 0, 0.
        for (int i = 1; i <= n; ++i) map[i] = i <= css.nm() ? i : 0;
        return map;
    }
    const ValueIndex<std::string> matrices(css.mdvn);
    for (int i = 1; i <= n; ++i) {
        const int k = matrices.lookup(css.rdvn.labelget(i));
        // A position past the last matrix becomes 0, because aggregate_css indexes the levels with
        // any number from 1 up.
        map[i] = k <= css.nm() ? k : 0;
    }
    return map;
}

tsmat aggregate_css(const tsmat3& css, const tivec& respondents, CssAggregate method) {
    const int n = respondents.n();
    tsmat truth(n, n);
    // The mean and the row method write only the cells they have data for; this fill makes the
    // others missing.
    std::ranges::fill(truth.cells(), missing_as<float>);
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
                    if (is_missing(m(i, j))) continue;
                    sums(i, j) += m(i, j);
                    // Counting by cell lets a missing view drop out of that cell alone: views 1,
                    // missing and 0 average to 0.5.
                    ++counts(i, j);
                }
            }
        }
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (counts(i, j) > 0) truth(i, j) = static_cast<float>(sums(i, j) / counts(i, j));
        return truth;
    }
    if (method == CssAggregate::row_las) {
        for (int i = 1; i <= n; ++i) {
            if (respondents[i] >= 1) std::ranges::copy(css.level(respondents[i]).row(i), truth.row(i).begin());
        }
        return truth;
    }
    if (method == CssAggregate::column_las) {
        for (int i = 1; i <= n; ++i) {
            const std::span<float> row = truth.row(i);
            // Column j is judged by respondent j, so the matrix changes with each cell of the row.
            for (int j = 1; j <= n; ++j) row[j - 1] = perception(j, i, j);
        }
        return truth;
    }
    // Node i speaks for its row and column through its own matrix; a node without one leaves both missing.
    constexpr LasCombination combinations[] = {LasCombination::intersection, LasCombination::unite,
                                               LasCombination::median};
    // The subtraction relies on the intersection, union and median enumerators being consecutive
    // and in the table's order; median_las gives index 2. The other methods have returned by now.
    LasPool pool(n, n, combinations[static_cast<int>(method) - static_cast<int>(CssAggregate::intersection_las)]);
    for (int node = 1; node <= n; ++node)
        if (respondents[node] >= 1) pool.add(node, css.level(respondents[node]));
    truth = pool.result();
    for (int node = 1; node <= n; ++node) {
        if (respondents[node] >= 1) continue;
        // The pool keeps a lone view, so without this step cell (1, 3) would hold node 1's view
        // when node 3 has no matrix.
        for (int k = 1; k <= n; ++k) truth(node, k) = truth(k, node) = missing_as<float>;
    }
    return truth;
}

bool css_cell_scored(CssAggregate method, int respondent_node, int i, int j) {
    switch (method) {
        case CssAggregate::row_las: return i != respondent_node;
        case CssAggregate::column_las: return j != respondent_node;
        case CssAggregate::intersection_las: return i != respondent_node && j != respondent_node;
        default: return true;
    }
}

}  // namespace kovalt

#include "analysis/cohesion/triads/transitivity_by_type.h"

#include <algorithm>
#include <vector>

namespace kovalt {
namespace {

/// For each node, the other nodes whose cell with it, in one direction, is other than 0 (missing included), ascending.
using NonzeroLists = std::vector<std::vector<int>>;

}  // namespace

TripleCounts count_transitive_triples(const tsmat& m, TransitivityType type, double strong, double weak) {
    const int n = m.nr();
    TripleCounts counts;
    const auto judge = [&](float d, float e, float f, std::int64_t times) {
        counts.triples += times;
        bool path = false, closed = false;
        switch (type) {
            case TransitivityType::unknown: break;
            case TransitivityType::adjacency: path = d > 0 && e > 0, closed = path && f > 0; break;
            case TransitivityType::strong: path = true, closed = f >= std::min(d, e); break;
            case TransitivityType::weak: path = std::min(d, e) >= strong, closed = path && f >= weak; break;
            case TransitivityType::euclidean: path = true, closed = f <= static_cast<double>(d) + e; break;
            case TransitivityType::stochastic: path = true, closed = f >= static_cast<double>(d) * e; break;
        }
        counts.two_paths += path * times;
        counts.transitive += closed * times;
        const int legs = (d > 0) + (e > 0) + (f > 0);
        counts.two_legs += (legs >= 2) * times;
        counts.three_legs += (legs == 3) * times;
    };
    // Each triple that touches a cell other than 0 (or missing) is met once, through the first such among its cells
    // (i,j), (j,k), (i,k); a missing cell leaves it out.
    std::int64_t touched = 0;
    const auto visit = [&](int i, int j, int k) {
        ++touched;
        const float d = m(i, j), e = m(j, k), f = m(i, k);
        if (!is_missing(d) && !is_missing(e) && !is_missing(f)) judge(d, e, f, 1);
    };
    // The triples that meet their first such cell x with both other cells 0 share one verdict.
    const auto judge_alike = [&](float d, float e, float f, float x, std::int64_t times) {
        touched += times;
        if (!is_missing(x)) judge(d, e, f, times);
    };

    NonzeroLists out(n + 1), in(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i != j && m(i, j) != 0) {
                out[i].push_back(j);
                in[j].push_back(i);
            }
        }
    }
    // Nodes are marked with a stamp of their own for each set, so that no set needs clearing.
    std::vector<int> mark(n + 1, 0);
    int stamp = 0;
    for (int a = 1; a <= n; ++a) {
        for (const int b : out[a]) {
            const float x = m(a, b);
            const std::int64_t thirds = n - 2;
            // As (i, j): the third node k, where (j, k) and (i, k) are 0 unless k is in the rows of b or a.
            ++stamp;
            std::int64_t listed = 0;
            for (const std::vector<int>* row : {&out[b], &out[a]}) {
                for (const int k : *row) {
                    if (k == a || k == b || mark[k] == stamp) continue;
                    mark[k] = stamp;
                    ++listed;
                    visit(a, b, k);
                }
            }
            judge_alike(x, 0, 0, x, thirds - listed);
            // As (j, k), with (i, j) = 0: i outside the column of a, where (i, k) is 0 unless i is in the column of b.
            ++stamp;
            std::int64_t excluded = 0;
            for (const int i : in[a]) {
                if (i == b) continue;
                mark[i] = stamp;
                ++excluded;
            }
            listed = 0;
            for (const int i : in[b]) {
                if (i == a || mark[i] == stamp) continue;
                ++listed;
                visit(i, a, b);
            }
            judge_alike(0, x, 0, x, thirds - excluded - listed);
            // As (i, k), with (i, j) = (j, k) = 0: j outside the row of a and the column of b.
            ++stamp;
            std::int64_t either = 0;
            for (const std::vector<int>* list : {&out[a], &in[b]}) {
                for (const int j : *list) {
                    if (j == a || j == b || mark[j] == stamp) continue;
                    mark[j] = stamp;
                    ++either;
                }
            }
            judge_alike(0, 0, x, x, thirds - either);
        }
    }
    const std::int64_t all = static_cast<std::int64_t>(n) * (n - 1) * (n - 2);
    if (all > touched) judge(0, 0, 0, all - touched);
    return counts;
}

}  // namespace kovalt

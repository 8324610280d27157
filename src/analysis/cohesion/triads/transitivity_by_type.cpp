#include "analysis/cohesion/triads/transitivity_by_type.h"

#include <algorithm>

namespace kovalt {

TripleCounts count_transitive_triples(const tsmat& m, TransitivityType type, double strong, double weak) {
    const std::int64_t n = m.nr();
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
    for (int a = 1; a <= n; ++a) {
        for (int b = 1; b <= n; ++b) {
            if (a == b || m(a, b) == 0) continue;
            // As (i, j): any third node.
            for (int k = 1; k <= n; ++k) {
                if (k != a && k != b) visit(a, b, k);
            }
            // As (j, k), with (i, j) = 0.
            for (int i = 1; i <= n; ++i) {
                if (i != a && i != b && m(i, a) == 0) visit(i, a, b);
            }
            // As (i, k), with (i, j) = (j, k) = 0.
            for (int j = 1; j <= n; ++j) {
                if (j != a && j != b && m(a, j) == 0 && m(j, b) == 0) visit(a, j, b);
            }
        }
    }
    const std::int64_t all = n * (n - 1) * (n - 2);
    if (all > touched) judge(0, 0, 0, all - touched);
    return counts;
}

}  // namespace kovalt

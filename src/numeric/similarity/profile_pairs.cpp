#include "numeric/similarity/profile_pairs.h"

#include <vector>

#include "platform/progress.h"

namespace kovalt {

tsmat row_pair_measures(const tsmat& x, ProfileMeasure measure, PairPositions positions) {
    const int n = x.nr(), m = x.nc();
    tsmat result(n, n);
    result.rdvn = result.cdvn = x.rdvn;
    std::vector<double> a, b;
    a.reserve(m);
    b.reserve(m);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        for (int j = 1; j <= i; ++j) {
            a.clear();
            b.clear();
            for (int l = 1; l <= m; ++l) {
                if (positions == PairPositions::without_own && (l == i || l == j)) continue;
                a.push_back(x(i, l));
                b.push_back(x(j, l));
            }
            result(i, j) = result(j, i) = static_cast<float>(measure(a, b));
        }
    }
    return result;
}

}  // namespace kovalt

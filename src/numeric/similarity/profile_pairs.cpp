#include "numeric/similarity/profile_pairs.h"

#include <vector>

namespace kovalt {

tsmat row_pair_measures(const tsmat& x, ProfileMeasure measure, PairPositions positions) {
    std::vector<double> a, b;
    a.reserve(x.nc());
    b.reserve(x.nc());
    tsmat result = pair_table(x.nr(), [&](int i, int j) {
        a.clear();
        b.clear();
        for (int l = 1; l <= x.nc(); ++l) {
            if (positions == PairPositions::without_own && (l == i || l == j)) continue;
            a.push_back(x(i, l));
            b.push_back(x(j, l));
        }
        return measure(a, b);
    });
    result.rdvn = result.cdvn = x.rdvn;
    return result;
}

}  // namespace kovalt

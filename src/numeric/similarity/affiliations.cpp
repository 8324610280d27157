#include "numeric/similarity/affiliations.h"

#include <algorithm>
#include <cmath>

#include "numeric/similarity/bit_rows.h"
#include "numeric/similarity/profile_pairs.h"

namespace kovalt {
namespace {

tsmat bit_overlaps(const tsmat& x) {
    const BitRows bits(x);
    return pair_table(x.nr(), [&](int i, int j) { return bits.common(i, j); });
}

tsmat valued_overlaps(const tsmat& x, OverlapMethod method) {
    return pair_table(x.nr(), [&](int i, int j) {
        const auto a = x.row(i), b = x.row(j);
        float sum = 0;
        if (method == OverlapMethod::cross_products) {
            for (std::size_t p = 0; p < a.size(); ++p) sum += a[p] * b[p];
        } else {
            for (std::size_t p = 0; p < a.size(); ++p) sum += std::min(a[p], b[p]);
        }
        return sum;
    });
}

}  // namespace

tsmat row_overlaps(const tsmat& x, OverlapMethod method) {
    tsmat overlaps = is_binary(x) ? bit_overlaps(x) : valued_overlaps(x, method);
    overlaps.rdvn = overlaps.cdvn = x.rdvn;
    return overlaps;
}

void bonacich_normalize(tsmat& overlaps, int positions) {
    const int n = overlaps.nr();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            const double a = overlaps(i, j);
            const double b = overlaps(i, i) - a;
            const double c = overlaps(j, j) - a;
            const double d = positions - (a + b + c);
            float value;
            if (a * d < 0 || b * c < 0) {
                value = missing;
            } else if (std::abs(a * d - b * c) < 0.0001) {
                value = 0.5F;
            } else {
                value = static_cast<float>((a * d - std::sqrt(a * d * b * c)) / (a * d - b * c));
            }
            overlaps(i, j) = overlaps(j, i) = value;
        }
    }
    for (int i = 1; i <= n; ++i) overlaps(i, i) = 1;
}

void minimum_size_normalize(tsmat& overlaps) {
    const int n = overlaps.nr();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            const float smaller = std::min(overlaps(i, i), overlaps(j, j));
            if (overlaps(i, i) > 0 && overlaps(j, j) > 0) overlaps(i, j) = overlaps(j, i) = overlaps(i, j) / smaller;
        }
    }
    for (int i = 1; i <= n; ++i) overlaps(i, i) = 1;
}

}  // namespace kovalt

/*
 * Measures how much the rows of a 2-mode matrix overlap and rescales such overlaps for the sizes
 * of the rows. row_overlaps chooses between counting bits and adding values, and either
 * normalization then works in place on its table. Both read the row sizes from the diagonal, so
 * they need raw overlaps and cannot follow one another.
 */
#include "numeric/similarity/affiliations.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/similarity/profile_pairs.h"

namespace kovalt {
namespace {

bool is_binary(const tsmat& x) {
    return std::ranges::all_of(x.cells(), [](float cell) { return cell == 0 || cell == 1; });
}

tsmat bit_overlaps(const tsmat& x) {
    const int n = x.nr(), m = x.nc();
    // Rounded up to whole words: 70 columns take 2, and column 70 (p = 69) is bit 5 of the second.
    const int words = (m + 63) / 64;
    std::vector<std::uint64_t> bits(static_cast<std::size_t>(n) * words, 0);
    for (int i = 1; i <= n; ++i) {
        const auto row = x.row(i);
        std::uint64_t* to = bits.data() + static_cast<std::size_t>(i - 1) * words;
        for (int p = 0; p < m; ++p) {
            if (row[p] == 1) to[p / 64] |= std::uint64_t{1} << (p % 64);
        }
    }
    return pair_table(n, [&](int i, int j) {
        const std::uint64_t* a = bits.data() + static_cast<std::size_t>(i - 1) * words;
        const std::uint64_t* b = bits.data() + static_cast<std::size_t>(j - 1) * words;
        int count = 0;
        for (int w = 0; w < words; ++w) count += std::popcount(a[w] & b[w]);
        return count;
    });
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
    // The method can be ignored for binary data because 1 * 1 and min(1, 1) agree, as do the cases
    // with a 0.
    tsmat overlaps = is_binary(x) ? bit_overlaps(x) : valued_overlaps(x, method);
    overlaps.rdvn = overlaps.cdvn = x.rdvn;
    return overlaps;
}

void bonacich_normalize(tsmat& overlaps, int positions) {
    const int n = overlaps.nr();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            // The positions split into those in both sets, only in i, only in j and in neither.
            // With 10 positions, sizes 4 and 5 and overlap 3, these are 3, 1, 2 and 4, and the
            // value is (12 - sqrt(24)) / 10, about 0.71.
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
    // The diagonal is overwritten last, since the loop above still needs the sizes.
    for (int i = 1; i <= n; ++i) overlaps(i, i) = 1;
}

void minimum_size_normalize(tsmat& overlaps) {
    const int n = overlaps.nr();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            const float smaller = std::min(overlaps(i, i), overlaps(j, j));
            // Sizes 4 and 5 with overlap 3 give 0.75. A pair with an empty row keeps its raw
            // overlap, which avoids a division by 0.
            if (overlaps(i, i) > 0 && overlaps(j, j) > 0) overlaps(i, j) = overlaps(j, i) = overlaps(i, j) / smaller;
        }
    }
    for (int i = 1; i <= n; ++i) overlaps(i, i) = 1;
}

}  // namespace kovalt

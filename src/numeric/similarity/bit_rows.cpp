/*
 * Packs the rows of a 0/1 matrix into 64-bit words, so that shared ones are counted by AND and
 * popcount. Other values leave their bits clear, so is_binary should hold first.
 */
#include "numeric/similarity/bit_rows.h"

#include <algorithm>
#include <bit>

namespace kovalt {

bool is_binary(const tsmat& m) {
    return std::ranges::all_of(m.cells(), [](float cell) { return cell == 0 || cell == 1; });
}

BitRows::BitRows(const tsmat& m) : words_((m.nc() + 63) / 64), bits_(static_cast<std::size_t>(m.nr()) * words_, 0) {
    for (int i = 1; i <= m.nr(); ++i) {
        const auto cells = m.row(i);
        std::uint64_t* to = bits_.data() + static_cast<std::size_t>(i - 1) * words_;
        for (int p = 0; p < m.nc(); ++p) {
            if (cells[p] == 1) to[p / 64] |= std::uint64_t{1} << (p % 64);
        }
    }
}

int BitRows::common(int i, int j) const {
    const std::uint64_t* a = row(i);
    const std::uint64_t* b = row(j);
    int count = 0;
    // Unused bits of the last word stay 0 and need no mask.
    for (int w = 0; w < words_; ++w) count += std::popcount(a[w] & b[w]);
    return count;
}

}  // namespace kovalt

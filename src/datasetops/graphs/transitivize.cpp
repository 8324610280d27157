/*
 * Closes two-step paths in a network with one row of bits for each node, so that the targets of a
 * neighbour are merged 64 at a time. Paths are read from x while results go to y, so a cell set in
 * this pass opens no further paths.
 */
#include "datasetops/graphs/transitivize.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace kovalt {

timat transitivize(const timat& x, TransitiveMethod method) {
    const int n = x.calcn();
    const std::size_t width = static_cast<std::size_t>(n) / 64 + 1;
    const auto word = [](int node) { return static_cast<std::size_t>(node - 1) / 64; };
    const auto bit = [](int node) { return std::uint64_t{1} << (static_cast<unsigned>(node - 1) % 64); };

    // Row j holds the nodes k != j to which j has a tie.
    std::vector<std::uint64_t> rows(width * n);
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
            if (k != j && x(j, k) > 0) rows[width * (j - 1) + word(k)] |= bit(k);
        }
    }

    timat y;
    if (method == TransitiveMethod::union_of) {
        y = x;
    } else {
        y.allocsize(x.nr(), x.nc());
    }
    std::vector<std::uint64_t> closing(width);
    for (int i = 1; i <= n; ++i) {
        std::ranges::fill(closing, 0);
        for (int j = 1; j <= n; ++j) {
            if (j == i || !(x(i, j) > 0)) continue;
            for (std::size_t w = 0; w < width; ++w) closing[w] |= rows[width * (j - 1) + w];
        }
        // Needed because a mutual tie, i -> j -> i, leads back to i.
        closing[word(i)] &= ~bit(i);
        for (std::size_t w = 0; w < width; ++w) {
            for (std::uint64_t bits = closing[w]; bits != 0; bits &= bits - 1) {
                // Bit 0 of word 1 is node 65: 64 + 0 + 1. The loop clears the lowest set bit on
                // each turn.
                const int k = static_cast<int>(w * 64) + std::countr_zero(bits) + 1;
                if (method != TransitiveMethod::changed || x(i, k) < 1) y(i, k) = 1;
            }
        }
    }
    return y;
}

}  // namespace kovalt

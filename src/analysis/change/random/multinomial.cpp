/*
 * Places cases one at a time into the admissible cells of a square matrix and returns the counts.
 */
#include "analysis/change/random/multinomial.h"

#include "platform/progress.h"

namespace kovalt {

MultinomialCells::MultinomialCells(const tsmat& probabilities, int n, Diagonal diagonal) : n_(n) {
    check_index(n, probabilities.nr());
    check_index(n, probabilities.nc());
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j && diagonal == Diagonal::excluded) continue;
            chances_.push_back(probabilities(i, j));
            // Flat place from 0, row by row: with n = 3, cell (2, 3) is place 5.
            offsets_.push_back((i - 1) * n + (j - 1));
        }
    }
}

timat MultinomialCells::draw(int cases, Seed& seed) const {
    timat counts(n_, n_);
    const std::span<int> cells = counts.cells();
    const std::size_t size = chances_.size();
    for (int c = 0; c < cases; ++c) {
        if ((c & 0xff) == 0) checkpoint();
        double left = 1;
        for (std::size_t k = 0; k < size; ++k) {
            // Chances 0.2, 0.3 and 0.5 are tested as 0.2, then 0.3 / 0.8 = 0.375, then 0.5 / 0.5 =
            // 1.
            const double q = chances_[k] / left;
            if (ShuffledSystemRandom(seed) <= q) {
                ++cells[offsets_[k]];
                break;
            }
            left *= 1 - q;
        }
    }
    return counts;
}

}  // namespace kovalt

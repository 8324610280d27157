/*
 * Folds views into one result as they arrive, without storing them. add offers row k and column k
 * of a view, and offer merges each value into its cell. Except for the sum, a state per cell tells
 * whether a value is the first, the second or one too many.
 */
#include "numeric/css/las.h"

#include <algorithm>

namespace kovalt {

LasPool::LasPool(int rows, int columns, LasCombination combination)
    : combination_(combination), result_(rows, columns), state_(static_cast<std::size_t>(rows) * columns, empty) {
    if (combination_ != LasCombination::sum) {
        for (float& cell : result_.cells()) cell = missing;
    }
}

void LasPool::offer(int i, int j, float value) {
    float& cell = result_(i, j);
    if (combination_ == LasCombination::sum) {
        // Missing is absorbing here: once a cell is missing, later values cannot revive it.
        cell = is_missing(value) || is_missing(cell) ? missing : cell + value;
        return;
    }
    if (is_missing(value)) return;
    State& state = state_[static_cast<std::size_t>(i - 1) * result_.nc() + j - 1];
    // Two values complete a cell. A third would skew the mean, so it is ignored.
    if (state == combined) return;
    if (state == empty) {
        cell = value;
        state = one;
        return;
    }
    switch (combination_) {
        case LasCombination::intersection: cell = std::min(cell, value); break;
        case LasCombination::unite: cell = std::max(cell, value); break;
        default: cell = (cell + value) / 2; break;
    }
    state = combined;
}

void LasPool::add(int k, const tsmat& view) {
    const bool sum = combination_ == LasCombination::sum;
    // In a 3 x 5 pool, view 4 has no row to give and supplies only column 4.
    if (k <= result_.nr()) {
        for (int j = 1; j <= result_.nc(); ++j) offer(k, j, view(k, j));
    }
    if (k <= result_.nc()) {
        for (int i = 1; i <= result_.nr(); ++i) {
            if (i != k || sum) offer(i, k, view(i, k));
        }
    }
}

}  // namespace kovalt

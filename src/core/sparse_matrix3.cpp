#include "core/sparse_matrix3.h"

#include <algorithm>
#include <cmath>

#include "core/vector_edits.h"

namespace kovalt {

int tsparsemat3::findcellpos(int k, int i, int j) const {
    const std::span<const telement> cells = row(k, i);
    const auto found = std::ranges::find(cells, j, &telement::col);
    return found == cells.end() ? 0 : static_cast<int>(found - cells.begin()) + 1;
}

float tsparsemat3::getvalue(int k, int i, int j) const {
    const int position = findcellpos(k, i, j);
    return position == 0 ? 0 : levels_[k][i][position].val;
}

void tsparsemat3::setvalue(int k, int i, int j, float value) {
    if (const int position = findcellpos(k, i, j)) {
        levels_[k][i][position].val = value;
    } else {
        newcell(k, i, j, value);
    }
}

int tsparsemat3::newcell(int k, int i, int j, float value) {
    check_cell(i, j);
    return std::abs(value) > 1e-6 && !is_missing(value) ? levels_.at(k)[i].append({j, value}) : 0;
}

void tsparsemat3::removejth(int k, int i, int position) { DeleteJth(levels_.at(k).at(i), position); }

void tsparsemat3::setnm(int nm) {
    tmat::setnm(nm);
    if (!hasval()) return;
    levels_.reallocsize(nm);
    for (Level& level : levels_) level.reallocsize(nr());
}

}  // namespace kovalt

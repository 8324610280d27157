/*
 * Looks up and edits cells in a stack of sparse matrices. Lookups by column go through
 * findcellpos, whose positions count from 1 so that 0 can mean not stored, and setvalue turns to
 * newcell in that case.
 */
#include "core/sparse_matrix3.h"

#include <cmath>

#include "core/vector_edits.h"

namespace kovalt {

int tsparsemat3::findcellpos(int k, int i, int j) const {
    return levels_.at(k).at(i).lookup_if([j](const telement& cell) { return cell.col == j; });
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

// Position 0 changes nothing, so removecell can pass on findcellpos's answer untested.
void tsparsemat3::removejth(int k, int i, int position) { DeleteJth(levels_.at(k).at(i), position); }

double tsparsemat3::fget(int i, int j) const {
    check_cell(i, j);
    return getvalue(1, i, j);
}

void tsparsemat3::setnm(int nm) {
    tmat::setnm(nm);
    if (!hasval()) return;
    levels_.reallocsize(nm);
    // Levels that were just added have no rows yet, and each needs nr() of them before cells can
    // enter.
    for (Level& level : levels_) level.reallocsize(nr());
}

}  // namespace kovalt

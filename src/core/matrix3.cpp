/*
 * Stores a dataset as one tsmat per matrix and forwards two-index access to the level that
 * currentmat names. Cells are made and reshaped through reallocsize, which keeps the levels and
 * the sides in tmat in step.
 */
#include "core/matrix3.h"

#include <cstdint>

#include <fmt/format.h>

#include "core/tie_accumulator.h"
#include "platform/error.h"

namespace kovalt {

// Widening the first factor makes the whole product 64-bit: 50,000 x 50,000 x 1 already exceeds a
// 32-bit int.
bool holdable(int nr, int nc, int nm) { return std::int64_t{nr} * nc * nm <= largest_import; }

void require_holdable(int nr, int nc, int nm) {
    if (holdable(nr, nc, nm)) return;
    throw Error(fmt::format("ERROR: A dataset of {} by {} by {} cells is too large to hold in memory.", nr, nc, nm));
}

tsmat3::tsmat3(int nr, int nc, int nm, float value) {
    setdim(nr, nc, nm);
    reallocsize(nr, nc, nm, value);
}

void tsmat3::reallocsize(int nr, int nc, int nm, float value) {
    // Comes first, so that a refused shape leaves the stack unchanged.
    require_holdable(nr, nc, nm);
    levels_.reallocsize(nm);
    for (tsmat& level : levels_) level.reallocsize(nr, nc, value);
    set_sides(nr, nc);
    tmat::setnm(nm);
}

void tsmat3::setnm(int nm) {
    if (hasval()) reallocsize(nr(), nc(), nm);
    tmat::setnm(nm);
}

double tsmat3::fget(int i, int j) const { return level(currentmat).fget(i, j); }

void tsmat3::fput(int i, int j, double x) { level(currentmat).fput(i, j, x); }

void tsmat3::getrow(int i, std::span<double> values) const { level(currentmat).getrow(i, values); }

}  // namespace kovalt

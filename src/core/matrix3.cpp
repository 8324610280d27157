#include "core/matrix3.h"

namespace kovalt {

tsmat3::tsmat3(int nr, int nc, int nm, float value) {
    setdim(nr, nc, nm);
    reallocsize(nr, nc, nm, value);
}

void tsmat3::reallocsize(int nr, int nc, int nm, float value) {
    levels_.reallocsize(nm);
    for (tsmat& level : levels_) level.reallocsize(nr, nc, value);
    set_sides(nr, nc);
    tmat::setnm(nm);
}

void tsmat3::setnm(int nm) {
    if (hasval()) reallocsize(nr(), nc(), nm);
    tmat::setnm(nm);
}

}  // namespace kovalt

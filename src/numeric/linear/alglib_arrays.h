#pragma once

#include <algorithm>
#include <cmath>

#include <libalglib/linalg.h>

#include "core/matrix.h"

// For the .cpp files that call ALGLIB.

namespace kovalt {

/// ALGLIB's iterations may never end on other cells.
inline bool all_finite(const tdmat& m) {
    return std::ranges::all_of(m.cells(), [](double x) { return std::isfinite(x); });
}

inline alglib::real_2d_array to_alglib(const tdmat& m) {
    alglib::real_2d_array array;
    array.setcontent(m.nr(), m.nc(), m.cells().data());
    return array;
}

inline tdmat from_alglib(const alglib::real_2d_array& array) {
    tdmat m(static_cast<int>(array.rows()), static_cast<int>(array.cols()));
    for (int i = 1; i <= m.nr(); ++i) std::copy_n(array[i - 1], m.nc(), m.row(i).begin());
    return m;
}

inline tdvec from_alglib(const alglib::real_1d_array& array) {
    return tdvec(std::vector<double>(array.getcontent(), array.getcontent() + array.length()));
}

}  // namespace kovalt

/*
 * Finds the type in which cells can be saved without change. Each flag starts true and can only be
 * switched off, so the order of the cells does not matter, but all of them must have been seen
 * before a type is chosen. If none were seen, the kept type stands where it has a flag or is a
 * double type.
 */
#include "dataset/kept_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/values.h"

namespace kovalt {
namespace {

/// The single's shortest text, read back in double precision.
double as_typed(float x) {
    char text[32];
    const auto [end, failed] = std::to_chars(text, text + sizeof text, x);
    // Should the conversion to text fail, the plainly widened value is returned. For the single
    // nearest 0.1, that is about 0.1000000015, while its text "0.1" reads back as the double 0.1.
    double back = x;
    if (failed == std::errc{}) std::from_chars(text, end, back);
    return back;
}

bool within(double x, double lowest, double highest) { return x >= lowest && x <= highest && std::nearbyint(x) == x; }

}  // namespace

void CellTypeChoice::see(double x) {
    if (is_missing(x)) {
        // A missing cell rules out the integer types but leaves singles possible.
        bytes_ = shorts_ = integers_ = false;
        return;
    }
    bytes_ = bytes_ && within(x, 0, 255);
    shorts_ = shorts_ && within(x, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    integers_ = integers_ && within(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The range is tested before the cast, because converting a double beyond the range of float
    // is undefined behaviour.
    if (singles_ && std::abs(x) <= std::numeric_limits<float>::max()) {
        const float single = static_cast<float>(x);
        // 0.5 passes the first test and 0.1 the second; the double 1.0 / 3 passes neither, and so
        // needs doubles.
        singles_ = single == x || as_typed(single) == x;
    } else {
        singles_ = false;
    }
}

void CellTypeChoice::see(const tdmat& m) {
    for (int i = 1; i <= m.nr(); ++i) {
        for (const double x : m.row(i)) see(x);
    }
}

bool CellTypeChoice::holds(datatype dt) const {
    using enum datatype;
    switch (dt) {
        case bytedt: return bytes_;
        case smallintdt: return shorts_;
        case integerdt: return integers_;
        case singledt: return singles_;
        case doubledt:
        case extendeddt: return true;
        default: return false;
    }
}

datatype CellTypeChoice::chosen(datatype kept) const {
    // The kept type wins even over a narrower one: 32-bit integers that are all 0 or 1 stay
    // 32-bit.
    if (holds(kept)) return kept;
    using enum datatype;
    // Goes from narrow to wide: cells -1 and 300 fail as bytes and become 16-bit integers.
    for (const datatype dt : {bytedt, smallintdt, integerdt, singledt}) {
        if (holds(dt)) return dt;
    }
    return doubledt;
}

bool wider_than_single(datatype dt) {
    // A single holds whole numbers exactly up to 2^24, which covers 16-bit integers but not a
    // 32-bit 16777217.
    return dt == datatype::integerdt || dt == datatype::doubledt || dt == datatype::extendeddt;
}

tsmat as_singles(const tdmat& m) {
    tsmat singles;
    singles.copydef(m);
    singles.allocsize(m.nr(), m.nc());
    singles.title = m.title;
    std::ranges::transform(m.cells(), singles.cells().begin(), [](double x) { return static_cast<float>(x); });
    return singles;
}

}  // namespace kovalt
